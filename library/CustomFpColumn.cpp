/*
 * Formats the column as, for example, 3/1, or 3/--- for version 1.
 */
#include "library/CustomFpColumn.h"

namespace tw {

std::string CustomFpText(const PackageEntry& row) {
    return std::to_string(row.customUnits) + "/" + (row.customVersion == 1 ? "---" : std::to_string(row.fpUnits));
}

}  // namespace tw
