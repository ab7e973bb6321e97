#pragma once
// The byte layout of an ODA archive: a 64-byte header, a directory of 144-byte entries, then the
// members' data one after the other in directory order. Numbers are little-endian.

#include <cstddef>
#include <cstdint>

namespace tw::oda {

// Header.
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr char kMagic[4] = {'O', 'D', 'A', 'R'};
inline constexpr std::size_t kHeaderWord4 = 4;     // 16-bit, written 0
inline constexpr std::size_t kHeaderWord6 = 6;     // 16-bit, written 3
inline constexpr std::size_t kHeaderCount = 8;     // 32-bit member count
inline constexpr std::size_t kHeaderEntrySize = 12;  // 32-bit, written 144
inline constexpr uint16_t kWord6Value = 3;

// Directory entry.
inline constexpr std::size_t kEntrySize = 144;
inline constexpr std::size_t kEntryInfo = 0;
inline constexpr std::size_t kEntryName = 4;
inline constexpr std::size_t kNameFieldSize = 128;
inline constexpr std::size_t kEntryOffset = 132;
inline constexpr std::size_t kEntryDataSize = 136;
// The reserved word at 140 is written 0.

// Member data is read and written in pieces of at most this size, each reported as progress.
inline constexpr uint64_t kProgressPiece = 1u << 20;

// Where the data begins in an archive of `count` members.
constexpr uint64_t DataStart(uint64_t count) { return kHeaderSize + kEntrySize * count; }

}  // namespace tw::oda
