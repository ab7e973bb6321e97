/*
 * Reads and writes 16- and 32-bit little-endian words at a byte pointer, least significant byte
 * first; callers must supply 2 or 4 valid bytes.
 */
#pragma once
// Little-endian numbers inside byte buffers, as the media's file formats store them.

#include <cstddef>
#include <cstdint>

namespace tw {

inline uint16_t ReadLe16(const unsigned char* bytes) {
    // For example, the bytes {0x34, 0x12} read as 0x1234.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t ReadLe32(const unsigned char* bytes) {
    // Each byte is widened to 32 bits before shifting, so a top byte of 0x80 or more cannot
    // overflow a signed int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline void WriteLe16(unsigned char* bytes, uint16_t value) {
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

inline void WriteLe32(unsigned char* bytes, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace tw
