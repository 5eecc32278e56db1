/*
 * Splits profile text into key and value entries and reads profile files up to a size cap. entries
 * only marks a line without "="; the caller decides whether to reject it, as ConnectionProfile
 * does, or skip it, as DeviceProfile does.
 */
#include "platform/device/ProfileText.h"

#include "platform/store/BoundedFile.h"

namespace plat {

std::string_view ProfileText::trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<ProfileText::Entry> ProfileText::entries(std::string_view text)
{
    std::vector<Entry> out;
    int lineNumber = 0;
    while (!text.empty()) {
        // Skipped lines are counted too, so the number matches the line in the file.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without "\n" takes all that remains, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first "=" separates: "a = b=c" gives the key "a" and the value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            out.push_back(Entry{line, {}, lineNumber, true});
            continue;
        }
        out.push_back(Entry{trim(line.substr(0, eq)), trim(line.substr(eq + 1)), lineNumber, false});
    }
    return out;
}

std::optional<std::string> ProfileText::read(const std::filesystem::path& path, bool& ok, std::string& why)
{
    std::string text;
    switch (BoundedFile::read(path, kMaxFileBytes, text, why)) {
    case BoundedFile::Result::Ok:
        ok = true;
        return text;
    case BoundedFile::Result::Missing:
        ok = true;
        return std::nullopt;
    case BoundedFile::Result::TooLarge:
        why = "file too large";
        break;
    default:
        // Here why stays as BoundedFile::read left it.
        break;
    }
    ok = false;
    return std::nullopt;
}

} // namespace plat
