/*
 * Turns the text of FTP replies and listings into a port, a list of names or a byte count. The
 * functions keep no state and open no connection, so they can be called in any order on text
 * received by other means. A port or size that can't be read gives nullopt, while an unusable
 * listing line is dropped and the rest still read.
 */
#include "Framework/updater/FtpText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    // The length check above keeps the start iterator inside `text`. The casts matter because
    // tolower is undefined for negative values, which a plain char above 0x7F may have. An empty
    // suffix matches every name.
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

bool FtpText::hasControl(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, so names with UTF-8 letters would be lost.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::optional<int> FtpText::passivePort(int code, std::string_view t)
{
    const auto open = t.find('(');
    // Starts at the opening bracket so that a ")" earlier in the text is not taken as the end.
    const auto close = t.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return std::nullopt;
    std::string_view inside(t.data() + open + 1, close - open - 1);
    if (code == 229) {
        // For "(|||5001|)" `inside` is "|||5001|": start is 3, bar is 6, and the digits between
        // must be read to the last one, so "50|01" is refused.
        const auto bar = inside.find_last_not_of('|');
        const auto start = inside.find_first_not_of('|');
        if (start == std::string_view::npos || bar == std::string_view::npos)
            return std::nullopt;
        int port = 0;
        auto [end, error] = std::from_chars(inside.data() + start, inside.data() + bar + 1, port);
        if (error != std::errc() || end != inside.data() + bar + 1 || port <= 0 || port > 65535)
            return std::nullopt;
        return port;
    }
    if (code != 227)
        return std::nullopt;
    int numbers[6] = {};
    const char* p = inside.data();
    const char* stop = inside.data() + inside.size();
    for (int i = 0; i < 6; ++i) {
        auto [end, error] = std::from_chars(p, stop, numbers[i]);
        if (error != std::errc() || numbers[i] < 0 || numbers[i] > 255)
            return std::nullopt;
        p = end;
        if (i < 5) {
            if (p == stop || *p != ',')
                return std::nullopt;
            ++p;
        }
    }
    // The port comes as high and low byte: 19,137 gives 19 * 256 + 137 = 5001. Both are at most
    // 255, so 65535 can't be exceeded and only 0 is left to refuse.
    const int port = numbers[4] * 256 + numbers[5];
    return port > 0 ? std::optional<int>(port) : std::nullopt;
}

std::vector<std::string> FtpText::listingNames(std::string_view listing, std::string_view suffix,
                                               std::size_t maxEntries)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < listing.size() && out.size() < maxEntries) {
        std::size_t eol = listing.find('\n', start);
        if (eol == std::string_view::npos)
            eol = listing.size();
        std::string_view name = listing.substr(start, eol - start);
        // Moved on before the checks below, since their `continue` would otherwise read the same
        // line again without end.
        start = eol + 1;
        if (!name.empty() && name.back() == '\r')
            name.remove_suffix(1);
        if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        if (name.empty() || hasControl(name) || !endsWithNoCase(name, suffix))
            continue;
        out.emplace_back(name);
    }
    return out;
}

std::optional<std::uint64_t> FtpText::size(std::string_view text)
{
    std::uint64_t value = 0;
    // A value too large for 64 bits is an error here, not a wrapped number, and so is a minus
    // sign.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}
