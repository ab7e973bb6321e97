#pragma once
// Where the fields of a Custom Data package file lie (little-endian throughout): the 712-byte
// header, then 144-byte directory entries. The reader and the writer of packages both take the
// layout from here.

#include <cstddef>
#include <string_view>

namespace tw::package_layout {

inline constexpr std::string_view kMagic = "CDAT";

// Header.
inline constexpr std::size_t kRegionWordOffset = 6;
inline constexpr std::size_t kCustomVersionOffset = 8;
inline constexpr std::size_t kCustomVersion2Offset = 12;
inline constexpr std::size_t kMemberCountOffset = 16;
inline constexpr std::size_t kTypeKeywordOffset = 22;
inline constexpr std::size_t kTypeLabelLang2Offset = 150;
inline constexpr std::size_t kTypeLabelOtherOffset = 278;
inline constexpr std::size_t kNameLang2Offset = 406;
inline constexpr std::size_t kNameOtherOffset = 534;
inline constexpr std::size_t kSpLevelOffset = 662;
inline constexpr std::size_t kCustomUnitsOffset = 664;
inline constexpr std::size_t kFpUnitsOffset = 666;
inline constexpr std::size_t kRvarSkipFlagOffset = 668;

// Directory entry.
inline constexpr std::size_t kEntryActionOffset = 0;
inline constexpr std::size_t kEntryNameOffset = 4;
inline constexpr std::size_t kEntrySizeOffset = 136;

}  // namespace tw::package_layout
