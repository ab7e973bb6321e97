#pragma once
// The columns of a package list row and the order of the list by one of them. Every value of a
// row has its column, so that sorting (and everything else the list does with a row) never reads
// a package file again.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "library/PackageFile.h"

namespace tw {

// Type label, name, "Custom/FP"; then, not shown, Custom Units, FP Units, region, file path,
// file name, CUSTOM version and SP level.
inline constexpr int kPackageColumnCount = 10;
inline constexpr int kShownPackageColumns = 3;

// The text of `column` of the row: the header's 8-bit bytes as stored for the type label and the
// name, the path's native bytes, numbers in decimal. Empty for a column outside the row.
std::string PackageColumnText(const PackageEntry& row, int column);

// The widths of the three shown columns in a list whose client area is `width` pixels wide: 5/17
// of it and half of it (both cut toward zero), and the rest.
struct PackageColumnWidths {
    int type = 0;
    int name = 0;
    int units = 0;
};
PackageColumnWidths FitPackageColumns(int width);

// The indices of `rows` ordered by the text of `column`, compared byte by byte with case, rising
// or falling; rows of equal text keep their order.
std::vector<std::size_t> SortPackageRows(std::span<const PackageEntry> rows, int column, bool ascending);

}  // namespace tw
