#include "platform/device/ProfileText.h"

#include <fstream>
#include <sstream>
#include <system_error>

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
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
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
    ok = true;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    ok = false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        why = error ? error.message() : "file too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ok = true;
    return text.str();
}

} // namespace plat
