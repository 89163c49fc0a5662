#pragma once
// The nesting check every XML reader of the program makes before it builds a
// tree. Trees are freed, copied and written by recursion, so a document of a
// few hundred thousand nested elements (a megabyte of "<a>") would run the
// stack out; no file or answer the program reads nests anywhere near the
// limit.

#include <cstddef>

namespace platform {

constexpr int kMaxXmlDepth = 256;

// False when elements of the document in bytes nest deeper than maxDepth.
// Everything else is the reader's own affair: bytes that are no XML pass
// here and fail in the reader. Encodings expat does not know are scanned as
// single bytes, as the markup of any of them reads.
bool IsXmlDepthWithin(const char* bytes, size_t size, int maxDepth = kMaxXmlDepth);

} // namespace platform
