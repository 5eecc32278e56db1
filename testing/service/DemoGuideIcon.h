#pragma once

#include <cstdint>
#include <string>

namespace testservice {

// A small opaque PNG made at run time for a demo channel icon: a coloured
// tile with a lighter band, so icons of different channels look different.
// Written with stored (uncompressed) deflate blocks, so no library is needed.
std::string makeDemoIconPng(int width, int height, std::uint32_t rgb);

} // namespace testservice
