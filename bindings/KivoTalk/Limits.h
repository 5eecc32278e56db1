#pragma once

#include <cstddef>

namespace KivoTalk {

// Bounds on documents, in both directions. Depth counts elements, the root
// being 1; the deepest document the protocol uses is about 15.
inline constexpr int maxDocumentDepth = 64;
inline constexpr std::size_t maxDocumentSize = 8 * 1024 * 1024; // bytes

} // namespace KivoTalk
