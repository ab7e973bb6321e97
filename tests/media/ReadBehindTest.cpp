#include "media/ReadBehind.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

// Each read-back reports its 10 bytes in two pieces and gives its result.
ReadBehind::ReadBack ReadingBack(int result) {
    return [result](Progress* progress) {
        Advance(progress, 4);
        Advance(progress, 6);
        return result;
    };
}

// The read-backs' progress stays out of Copying and comes out whole in Verifying.
TEST(ReadBehind, ProgressWaitsForVerifyingThenComesOutWhole) {
    std::vector<ProgressSnapshot> reports;
    Progress progress([&](const ProgressSnapshot& state) { reports.push_back(state); });
    progress.Begin(Phase::Copying, 30);
    {
        ReadBehind readBehind(&progress, 30);
        for (int i = 0; i < 3; ++i) {
            progress.Advance(10);
            EXPECT_EQ(readBehind.Next(ReadingBack(0)), 0);
        }
        for (const auto& report : reports) EXPECT_EQ(report.phase, Phase::Copying);
        progress.Begin(Phase::Verifying, 30);
        EXPECT_EQ(readBehind.Verify(), 0);
    }
    EXPECT_EQ(progress.Snapshot(), (ProgressSnapshot{Phase::Verifying, 30, 30}));
    for (const auto& report : reports) EXPECT_LE(report.done, report.total);
}

// A read-back that failed is told once, by the next file's step, or by Verify for the last one.
TEST(ReadBehind, AFailedReadBackIsToldAtTheNextStep) {
    struct Case {
        std::vector<int> results;  // of the three read-backs
        std::vector<int> told;     // by the three Next, then by Verify
    };
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 0, 0, 0}}, Case{{5, 0, 0}, {0, 5, 0, 0}}, Case{{0, 0, 7}, {0, 0, 0, 7}}}) {
        Progress progress;
        ReadBehind readBehind(&progress, 30);
        std::vector<int> told;
        for (int result : c.results) told.push_back(readBehind.Next(ReadingBack(result)));
        progress.Begin(Phase::Verifying, 30);
        told.push_back(readBehind.Verify());
        EXPECT_EQ(told, c.told);
    }
}

}  // namespace
}  // namespace tw
