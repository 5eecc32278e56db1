#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parts of an FTP server's answers that the client reads, each from its
// text alone.
class FtpText {
public:
    // The data port of a passive reply: code 227 with "(h1,h2,h3,h4,p1,p2)"
    // or code 229 with "(|||port|)". The address in a 227 reply is not used.
    static std::optional<int> passivePort(int code, std::string_view text);
    // The names of a name listing (one per line, a path cut to its last part)
    // that end in `suffix` (case ignored), at most `maxEntries`; names with
    // control characters are left out.
    static std::vector<std::string> listingNames(std::string_view listing, std::string_view suffix,
                                                 std::size_t maxEntries);
    // The byte count of a SIZE reply's text; none when it is not a number.
    static std::optional<std::uint64_t> size(std::string_view text);
    static bool hasControl(std::string_view text);
};
