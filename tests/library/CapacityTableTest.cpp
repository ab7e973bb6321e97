#include "library/CapacityTable.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(CapacityTable, ReadsEveryVersionFileInNameOrder) {
    TempDir program;
    WriteFile(program / "COMMON/DATA1.CFG", "MAX\t30\nFPMAX\t9\nDEP\t5\n");
    WriteFile(program / "COMMON/DATA2.CFG", "MAX\t40\r\nFPMAX\t12\textra\r\n/MAX\t99\r\nDEP\r\n");
    WriteFile(program / "COMMON/DATA13.CFG", "FPMAX\t4\nDEP\t8\n");  // version 3, no MAX
    WriteFile(program / "COMMON/OTHER.CFG", "MAX\t1\n");

    CapacityTable table;
    LoadCapacityTable(program.path(), table);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[0].cfgPath, program / "COMMON/DATA1.CFG");
    EXPECT_EQ(table.entries[1].customVersion, 3);  // DATA13 sorts before DATA2
    EXPECT_EQ(table.entries[2].customVersion, 2);

    EXPECT_TRUE(table.IsKnownVersion(2));
    EXPECT_FALSE(table.IsKnownVersion(4));
    EXPECT_EQ(table.MaxCustomUnits(2), 40);
    EXPECT_EQ(table.MaxFpUnits(2), 12);
    EXPECT_EQ(table.MaxCustomUnits(3), 0);  // a file without MAX offers none
    EXPECT_EQ(table.MaxFpUnits(3), 4);
    EXPECT_EQ(table.MaxCustomUnits(1), 30);
    EXPECT_EQ(table.MaxFpUnits(1), 0);  // version 1 has no FP Units whatever its file says
    EXPECT_EQ(table.MaxCustomUnits(4), 0);
    EXPECT_EQ(table.depUnits, 8);  // the last file that gives DEP wins (DATA2's DEP line has no value)
}

TEST(CapacityTable, MissingFolderOrFileLeavesItEmpty) {
    TempDir program;
    CapacityTable table;
    LoadCapacityTable(program.path(), table);
    EXPECT_TRUE(table.entries.empty());
    EXPECT_FALSE(table.IsKnownVersion(0));

    int32_t max = 7, dep = 8, fp = 9;
    EXPECT_EQ(ReadCapacityFile(program / "missing.CFG", max, dep, fp), 1);
    EXPECT_EQ((std::array{max, dep, fp}), (std::array{7, 8, 9}));
}

}  // namespace
}  // namespace tw
