#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Key and value names compare without case: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters fold to lower case; other characters, and bytes
// that are not valid UTF-8, compare as they are.
class RegName {
public:
    static std::string fold(std::string_view name);
    static bool equal(std::string_view a, std::string_view b) { return fold(a) == fold(b); }
    // Splits "A\\B\\C" into its parts. Empty text gives no parts; an empty part
    // (leading, trailing or doubled backslash) makes the path invalid.
    static bool splitPath(std::string_view path, std::vector<std::string>& parts);
};

} // namespace plat
