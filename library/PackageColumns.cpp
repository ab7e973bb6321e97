/*
 * Maps a package row to the text of each of its ten columns, sizes the three shown columns to a
 * list width, and orders rows by the text of one column. Sorting builds every key once through
 * PackageColumnText, so it compares the same texts the list shows.
 */
#include "library/PackageColumns.h"

#include <algorithm>
#include <numeric>

#include "library/CustomFpColumn.h"
#include "platform/Paths.h"

namespace tw {

std::string PackageColumnText(const PackageEntry& row, int column) {
    switch (column) {
        case 0: return row.typeLabel;
        case 1: return row.name;
        case 2: return CustomFpText(row);
        case 3: return std::to_string(row.customUnits);
        case 4: return std::to_string(row.fpUnits);
        case 5: return row.regionText;
        case 6: return PathToBytes(row.filePath);
        case 7: return row.fileName;
        case 8: return std::to_string(row.customVersion);
        case 9: return std::to_string(row.spLevel);
        default: return {};
    }
}

PackageColumnWidths FitPackageColumns(int width) {
    // For width 100 the type gets 29, the name 50 and the units the remaining 21, so the three
    // always add up to `width`.
    const int type = static_cast<int>(width * (5.0 / 17.0));
    const int name = static_cast<int>(width * 0.5);
    return {type, name, width - type - name};
}

std::vector<std::size_t> SortPackageRows(std::span<const PackageEntry> rows, int column, bool ascending) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    // Keys are built once here rather than inside the comparator, which would rebuild them on
    // every comparison.
    for (const PackageEntry& row : rows) keys.push_back(PackageColumnText(row, column));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::string compares its characters as unsigned bytes.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Numbers are compared as decimal text, so a key of "10" sorts before "9". Using a strict
        // less in both directions keeps equal keys in input order under stable_sort.
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    return order;
}

}  // namespace tw
