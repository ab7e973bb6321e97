#include "library/CustomFpColumn.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CustomFpText, UnitsAndFpUnitsOrDashesForVersionOne) {
    struct Case {
        int32_t customUnits;
        int32_t fpUnits;
        uint16_t customVersion;
        const char* expected;
    };
    for (const auto& c : std::initializer_list<Case>{
             {5, 3, 1, "5/---"},  // version 1 has no FP Units, whatever the header says
             {5, 0, 1, "5/---"},
             {5, 3, 2, "5/3"},
             {0, 0, 0, "0/0"},
             {12, 40, 3, "12/40"},
             {-3, -1, 2, "-3/-1"},  // signed header fields are shown as they are
             {7, 2, 0xFFFF, "7/2"},
         }) {
        PackageEntry row;
        row.customUnits = c.customUnits;
        row.fpUnits = c.fpUnits;
        row.customVersion = c.customVersion;
        EXPECT_EQ(CustomFpText(row), c.expected) << c.customUnits << " " << c.fpUnits << " v" << c.customVersion;
    }
}

}  // namespace
}  // namespace tw
