/*
 * Tests the package list's column widths, the text shown in each column, and the row order a sort
 * gives. Sorting returns indices into the rows rather than reordered rows.
 */
#include "library/PackageColumns.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PackageColumns, WidthsOfTheShownColumns) {
    struct Case {
        int width, type, name, units;
    };
    for (const Case& c : std::initializer_list<Case>{
             {500, 147, 250, 103},
             {340, 100, 170, 70},
             {17, 5, 8, 4},
             {1, 0, 0, 1},
             {0, 0, 0, 0},
         }) {
        // In each case the three widths add up to the whole width, with the units column taking
        // the rest. For example, 500 gives 147 + 250 + 103, and 1 gives 0 + 0 + 1.
        const PackageColumnWidths widths = FitPackageColumns(c.width);
        EXPECT_EQ(widths.type, c.type) << c.width;
        EXPECT_EQ(widths.name, c.name) << c.width;
        EXPECT_EQ(widths.units, c.units) << c.width;
    }
}

TEST(PackageColumns, EveryValueOfTheRowHasItsColumn) {
    // Column 2 joins custom and FP units as CustomFpText does and shows dashes, because this row's
    // version is 1. Column 4 still shows the plain FP value 2.
    PackageEntry row{"Dance", "Caf\xE9", "X.ADD", "c/Cafe/X.ADD", "JP", 3, 5, 2, 1, 4};
    const char* expected[kPackageColumnCount] = {"Dance", "Caf\xE9", "5/---", "5", "2", "JP", "c/Cafe/X.ADD",
                                                 "X.ADD", "1",       "4"};
    for (int column = 0; column < kPackageColumnCount; ++column)
        EXPECT_EQ(PackageColumnText(row, column), expected[column]) << column;
    // Column indices outside 0 to kPackageColumnCount - 1 give empty text instead of failing.
    EXPECT_EQ(PackageColumnText(row, kPackageColumnCount), "");
    EXPECT_EQ(PackageColumnText(row, -1), "");
}

// Names as the rows carry them, in scan order.
std::vector<PackageEntry> Rows(std::initializer_list<const char*> names) {
    std::vector<PackageEntry> rows;
    for (const char* name : names) {
        PackageEntry row;
        row.typeLabel = "T";
        row.name = name;
        rows.push_back(row);
    }
    return rows;
}

TEST(PackageColumns, SortsByteWiseWithCaseAndKeepsTiesInScanOrder) {
    // Upper case before lower case, 8-bit bytes after ASCII, numbers as text ("10" before "9").
    const auto rows = Rows({"b", "\xE9t\xE9", "B", "10", "9", "a", "b"});
    using Order = std::vector<std::size_t>;
    // Ascending order by name gives "10", "9", "B", "a", "b", "b", then the byte E9. The two "b"
    // rows (0, 6) stay in scan order even in descending order, so ties are never reversed.
    EXPECT_EQ(SortPackageRows(rows, 1, true), (Order{3, 4, 2, 5, 0, 6, 1}));
    EXPECT_EQ(SortPackageRows(rows, 1, false), (Order{1, 0, 6, 5, 2, 4, 3}));
    // Every row has the same type label: the order stays the scan's.
    EXPECT_EQ(SortPackageRows(rows, 0, false), (Order{0, 1, 2, 3, 4, 5, 6}));
    // An empty row list sorts to an empty order.
    EXPECT_TRUE(SortPackageRows({}, 1, true).empty());
}

}  // namespace
}  // namespace tw
