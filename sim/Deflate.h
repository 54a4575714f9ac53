// Raw deflate (RFC 1951) for the links to a moment: a small compressor that writes one block
// of fixed Huffman codes, and an inflater for every block kind, bounded in what it writes, so
// a link made by the page, the runner or any other deflate tool reads back the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bytes compressed: greedy matches over a 32 KiB window, one final fixed-code block.
std::string RawDeflate(std::string_view bytes);

// The bytes a raw deflate stream stands for; none when the stream is damaged, ends early,
// has bytes after its last block or would give more than mostBytes.
std::optional<std::string> RawInflate(std::string_view stream, size_t mostBytes);

// CRC-32 (as zip and PNG compute it).
uint32_t Crc32(std::string_view bytes);
