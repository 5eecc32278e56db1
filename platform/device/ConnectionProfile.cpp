/*
 * Turns the text of a connection profile into a ConnectionProfile. load fetches the file through
 * ProfileText and passes the text to parse, which walks the entries in line order and fills a
 * local profile. That profile reaches the caller only once every line has been accepted, so one
 * bad line rejects the whole text.
 */
#include "platform/device/ConnectionProfile.h"

#include "platform/device/ConnectionGuid.h"
#include "platform/device/ProfileText.h"

#include <charconv>

namespace plat {

namespace {

std::string_view trim(std::string_view s)
{
    return ProfileText::trim(s);
}

// Comma-separated items, blanks around each dropped; empty items kept.
std::vector<std::string_view> split(std::string_view text)
{
    // An empty text still gives one empty item, so the result is never empty. "a, ,b" gives "a",
    // "" and "b".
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
    // Starts with the defaults, so a key that the text leaves out keeps its default value.
    ConnectionProfile p;
    bool ownDestinations = false;
    for (const auto& entry : ProfileText::entries(text)) {
        const std::string where = "line " + std::to_string(entry.line) + ": ";
        if (entry.malformed) {
            why = where + "no '='";
            return false;
        }
        const std::string_view key = entry.key;
        const std::string_view value = entry.value;
        if (key == "destination") {
            // Only the first destination line clears the list; later ones add to it. An empty
            // value after a real destination therefore removes nothing.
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
            // A later attempts line replaces an earlier one, unlike destination lines. Since split
            // gives at least one item and an unknown name fails, the list is never empty after a
            // successful parse.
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
            // The number must fill the whole value: "250" passes, while "250ms" stops at the "m"
            // and is rejected. A sign or a number beyond 32 bits fails too.
            auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), p.delayMs);
            if (value.empty() || error != std::errc() || last != value.data() + value.size()) {
                why = where + "bad number '" + std::string(value) + "'";
                return false;
            }
        } else if (key == "fail") {
            p.failing.clear();
            for (std::string_view name : split(value)) {
                // Skipping empty names lets "fail =" stand for no failing step.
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
    const std::optional<std::string> text = ProfileText::read(path, ok, why);
    if (!text)
        return std::nullopt;
    ConnectionProfile profile;
    // From here ok tells whether the text parsed; for a missing file it stays as ProfileText::read
    // set it.
    ok = parse(*text, profile, why);
    if (!ok)
        return std::nullopt;
    return profile;
}

} // namespace plat
