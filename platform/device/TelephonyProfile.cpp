/*
 * Builds a phone profile by laying the entries of a text over the built-in defaults. load fetches
 * the file's text and hands it to parse, which turns each value into a number, string, list or set
 * of steps and stops at the first entry it can't accept. The caller's profile changes only when
 * the whole text was good.
 */
#include "platform/device/TelephonyProfile.h"

#include "platform/device/ProfileText.h"

#include <charconv>

namespace plat {

namespace {

std::string_view trim(std::string_view s)
{
    return ProfileText::trim(s);
}

// The whole text must be one unsigned number: 0x10000 gives 65536, while a sign, a bare 0x or a
// value past 32 bits is refused. The output is written only on success.
bool parseNumber(std::string_view text, std::uint32_t& out)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return false;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops without an error at the first character it can't use, so 12a would pass as
    // 12; comparing the end pointer catches that.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// A comma-separated list; blanks around each item are dropped, empty items skipped.
std::vector<std::string> parseList(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        // "A, ,B" gives A and B. With no comma left, npos makes substr take the whole rest as the
        // last item.
        std::size_t comma = text.find(',');
        std::string_view item = trim(text.substr(0, comma));
        if (!item.empty())
            items.emplace_back(item);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

} // namespace

bool TelephonyProfile::parse(std::string_view text, TelephonyProfile& out, std::string& why)
{
    // Filled apart from the caller's object, so an error halfway leaves that one alone; an absent
    // key keeps its default.
    TelephonyProfile p;
    for (const auto& entry : ProfileText::entries(text)) {
        const int lineNumber = entry.line;
        if (entry.malformed) {
            why = "line " + std::to_string(lineNumber) + ": no '='";
            return false;
        }
        const std::string_view key = entry.key;
        const std::string_view value = entry.value;
        bool ok = true;
        if (key == "lines") {
            p.lines = parseList(value);
        } else if (key == "apiVersion") {
            ok = parseNumber(value, p.apiVersion);
        } else if (key == "extensionVersion") {
            ok = parseNumber(value, p.extensionVersion);
        } else if (key == "serial") {
            p.serialNumber = value;
        } else if (key == "operator") {
            p.operatorName = value;
        } else if (key == "operatorNumber") {
            p.operatorNumber = value;
        } else if (key == "number") {
            p.phoneNumber = value;
        } else if (key == "systemType") {
            ok = parseNumber(value, p.systemType);
        } else if (key == "connections") {
            p.connections = parseList(value);
        } else if (key == "fail") {
            // A later fail entry replaces an earlier one instead of adding to it, as the
            // assignments do for the other keys.
            p.failing.clear();
            for (const std::string& name : parseList(value)) {
                auto step = telephonyStepFromName(name);
                if (!step) {
                    why = "line " + std::to_string(lineNumber) + ": unknown step '" + name + "'";
                    return false;
                }
                p.failing.insert(*step);
            }
        } else if (key == "status") {
            ok = parseNumber(value, p.status);
        } else {
            why = "line " + std::to_string(lineNumber) + ": unknown key '" + std::string(key) + "'";
            return false;
        }
        if (!ok) {
            why = "line " + std::to_string(lineNumber) + ": bad number '" + std::string(value) + "'";
            return false;
        }
    }
    out = std::move(p);
    return true;
}

std::optional<TelephonyProfile> TelephonyProfile::load(const std::filesystem::path& path, bool& ok, std::string& why)
{
    const std::optional<std::string> text = ProfileText::read(path, ok, why);
    // ok and why stay as read set them, which is how a missing file differs from an unreadable
    // one.
    if (!text)
        return std::nullopt;
    TelephonyProfile profile;
    ok = parse(*text, profile, why);
    if (!ok)
        return std::nullopt;
    return profile;
}

} // namespace plat
