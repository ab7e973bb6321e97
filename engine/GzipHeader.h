#pragma once
// The header of a gzip member (RFC 1952), taken apart by hand so that the deflate data after it
// can be inflated as a raw stream.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tw {

inline constexpr unsigned char kGzipMagic0 = 0x1F;
inline constexpr unsigned char kGzipMagic1 = 0x8B;
// Magic, method, flags, modification time, extra flags, operating system.
inline constexpr std::size_t kGzipFixedHeaderSize = 10;
// CRC-32 and ISIZE, each a little-endian 32-bit word.
inline constexpr std::size_t kGzipTrailerSize = 8;

// The length of the header at the start of `file`, that is where the deflate data begins: the
// magic, method 8, a flag byte without either of its two top bits (0xC0), six bytes, then the
// fields the flags announce in this order: extra field (0x04, a 16-bit length and that many bytes),
// name (0x08) and comment (0x10), each ending with a NUL byte, and the header CRC (0x02, two bytes,
// not checked). Nothing for a wrong magic or method, a reserved flag, or a header that does not end
// inside `file`.
std::optional<std::size_t> GzipHeaderLength(std::span<const unsigned char> file);

}  // namespace tw
