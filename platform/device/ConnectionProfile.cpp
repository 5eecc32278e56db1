#include "platform/device/ConnectionProfile.h"

#include "platform/device/ConnectionGuid.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace plat {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Comma-separated items, blanks around each dropped; empty items kept.
std::vector<std::string_view> split(std::string_view text)
{
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        items.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

bool ConnectionProfile::parse(std::string_view text, ConnectionProfile& out, std::string& why)
{
    ConnectionProfile p;
    bool ownDestinations = false;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            why = where + "no '='";
            return false;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (key == "destination") {
            if (!ownDestinations)
                p.destinations.clear();
            ownDestinations = true;
            if (value.empty())
                continue;
            const auto parts = split(value);
            if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() ||
                !ConnectionGuid::isValid(parts[1], true)) {
                why = where + "expected 'description, {GUID}[, proxy]'";
                return false;
            }
            p.destinations.push_back({std::string(parts[0]), ConnectionGuid::upper(parts[1]),
                                      parts.size() == 3 ? std::string(parts[2]) : std::string()});
        } else if (key == "attempts") {
            p.attempts.clear();
            for (std::string_view name : split(value)) {
                auto attempt = connectionAttemptFromName(name);
                if (!attempt) {
                    why = where + "unknown attempt '" + std::string(name) + "'";
                    return false;
                }
                p.attempts.push_back(*attempt);
            }
        } else if (key == "delay") {
            auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), p.delayMs);
            if (value.empty() || error != std::errc() || last != value.data() + value.size()) {
                why = where + "bad number '" + std::string(value) + "'";
                return false;
            }
        } else if (key == "fail") {
            p.failing.clear();
            for (std::string_view name : split(value)) {
                if (name.empty())
                    continue;
                auto step = connectionStepFromName(name);
                if (!step) {
                    why = where + "unknown step '" + std::string(name) + "'";
                    return false;
                }
                p.failing.insert(*step);
            }
        } else {
            why = where + "unknown key '" + std::string(key) + "'";
            return false;
        }
    }
    out = std::move(p);
    return true;
}

std::optional<ConnectionProfile> ConnectionProfile::load(const std::filesystem::path& path, bool& ok, std::string& why)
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
    ConnectionProfile profile;
    if (!parse(text.str(), profile, why))
        return std::nullopt;
    ok = true;
    return profile;
}

} // namespace plat
