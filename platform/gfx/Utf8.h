#pragma once

#include <string>
#include <string_view>

namespace plat {

// Each malformed sequence (bad lead byte, missing or stray continuation, overlong
// form, surrogate, beyond U+10FFFF) becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

} // namespace plat
