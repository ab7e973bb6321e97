#include "platform/Progress.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tw {
namespace {

// Work on several threads reports to one Progress: its listener is told of one change at a time,
// in the order the changes were made, so what it sees never goes back.
TEST(Progress, ReportsFromSeveralThreadsReachTheListenerInOrder) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 2000;
    std::vector<ProgressSnapshot> seen;
    int inside = 0;
    bool overlapped = false;
    Progress progress([&](const ProgressSnapshot& state) {
        overlapped = overlapped || ++inside != 1;
        // Room for another thread's report to come in meanwhile, were it let in.
        std::this_thread::yield();
        seen.push_back(state);
        --inside;
    });
    progress.Begin(Phase::Merging, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kSteps; ++i) {
                progress.AddTotal(2);
                progress.Advance(2);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_FALSE(overlapped);
    ASSERT_EQ(seen.size(), 1u + 2u * kThreads * kSteps);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        ASSERT_GE(seen[i].done, seen[i - 1].done) << i;
        ASSERT_GE(seen[i].total, seen[i - 1].total) << i;
        ASSERT_LE(seen[i].done, seen[i].total) << i;
    }
    EXPECT_EQ(seen.back().done, 2u * kThreads * kSteps);
    EXPECT_EQ(progress.Snapshot(), seen.back());
}

}  // namespace
}  // namespace tw
