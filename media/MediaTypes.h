#pragma once
// The slot type keywords of the media side and their two tables: the type number (which finds the
// type's deletion marker) and the image index (the type's icon; 14 marks the SP slot).

#include <string_view>

namespace tw {

inline constexpr int kSpImage = 14;
// The INHE slot, whose deletion marker holds back units while the media marks an INHE install.
inline constexpr int kInheTypeNumber = 22;
// The deletion marker that a media of CUSTOM version 1 needs once it holds no game any more.
inline constexpr int kNoGameMarkerNumber = 14;

// 0 for a keyword the table does not hold.
int TypeNumber(std::string_view typeName);
// 0 for a keyword the table does not hold.
int TypeImage(std::string_view typeName);

}  // namespace tw
