#pragma once

#include <cstddef>

namespace KivoTalk {

// Bounds on documents, in both directions. Depth counts elements, the root
// being 1; the deepest document the protocol uses is about 15.
inline constexpr int maxDocumentDepth = 64;
inline constexpr std::size_t maxDocumentSize = 8 * 1024 * 1024; // bytes

// Bounds on what a document read makes, whatever its size: the items of one
// list, and the elements of the whole document (every element may become an
// object several hundred bytes large). The largest real answers hold a few
// thousand elements. A document over either bound reads as null.
inline constexpr int maxListLength = 20000;
inline constexpr int maxDocumentElements = 100000;

} // namespace KivoTalk
