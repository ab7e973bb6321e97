#pragma once
// Deflate data of whole buffers, without a gzip or zlib wrapper, and the CRC-32 of the gzip
// trailer. Made and read with libdeflate where the system has it; the Windows build, for which
// Debian ships no libdeflate, uses zlib behind the same calls.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw {

// The most deflate data DeflateRaw can make of `length` bytes.
std::size_t DeflateBound(std::size_t length);

// Deflates `in` at `level` into `out` as one stream whose last block is final; the length made,
// 0 when it failed (out of memory, or `out` shorter than DeflateBound).
std::size_t DeflateRaw(std::span<const unsigned char> in, int level, std::span<unsigned char> out);

// Inflates the deflate stream at the start of `in` into `out`. True when the stream ended within
// both; `consumed` and `produced` then say how many bytes each took.
bool InflateRaw(std::span<const unsigned char> in, std::span<unsigned char> out, std::size_t& consumed,
                std::size_t& produced);

// The CRC-32 of gzip, continued from `crc` over `bytes` (0 to start).
uint32_t Crc32(uint32_t crc, std::span<const unsigned char> bytes);

}  // namespace tw
