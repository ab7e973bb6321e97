// The package folder scan as a job of the model: rows reach the owner's thread in scan order while
// the model is busy scanning, and the scan is refused while another job runs.

#include <gtest/gtest.h>

#include "media/MediaModel.h"
#include "support/ModelHarness.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;

TEST(MediaScan, RowsArriveInScanOrderWhileTheModelIsBusy) {
    TempDir dir;
    test::ModelHarness harness;
    CMediaModel& model = harness.model;
    model.Configure(3, 3, {});
    // More rows than one batch (how many batches arrive depends on how busy the owner's thread
    // is), in subfolders named so that name order is scan order.
    std::vector<std::string> expected;
    for (int i = 0; i < 150; ++i) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "F%03d", i);
        PackageBuilder().RegionWord(3).CustomVersion(2).Names("N2", folder).WriteTo(dir / "packages" / folder / "P.ADD");
        expected.push_back(folder);
    }
    PackageBuilder().RegionWord(2).Names("N2", "other region").WriteTo(dir / "packages/JP/P.ADD");

    std::vector<std::string> delivered;
    std::vector<BusyState> states;
    int batches = 0;
    CMediaModel::Observer observer;
    observer.packagesFound = [&](const std::vector<PackageEntry>& rows) {
        ++batches;
        EXPECT_EQ(model.busy(), BusyState::Scanning);
        for (const auto& row : rows) delivered.push_back(row.name);
    };
    observer.busyChanged = [&](BusyState state) { states.push_back(state); };
    model.SetObserver(observer);

    ASSERT_EQ(model.ScanPackageFolder(dir / "packages"), 0);
    EXPECT_NE(model.ScanPackageFolder(dir / "packages"), 0);  // one job at a time
    ASSERT_TRUE(harness.WaitUntilIdle());
    EXPECT_EQ(delivered, expected);
    EXPECT_GE(batches, 1);
    ASSERT_EQ(model.packageRows().size(), expected.size());
    EXPECT_EQ(model.packageRows().back().name, expected.back());
    EXPECT_EQ(states, (std::vector<BusyState>{BusyState::Scanning, BusyState::Idle}));
    EXPECT_EQ(model.progress(), (ProgressSnapshot{Phase::Scanning, 151, 151}));
}

TEST(MediaScan, CancelledScanDeliversNothingMore) {
    TempDir dir;
    test::ModelHarness harness;
    CMediaModel& model = harness.model;
    model.Configure(3, 3, {});
    for (int i = 0; i < 50; ++i)
        PackageBuilder().RegionWord(3).WriteTo(dir / "packages" / std::string("F").append(std::to_string(i)) / "P.ADD");
    CMediaModel::Observer observer;
    // Cancelled as soon as the model is busy, before the worker reads anything.
    observer.busyChanged = [&](BusyState state) {
        if (state == BusyState::Scanning) model.CancelScan();
    };
    model.SetObserver(observer);
    ASSERT_EQ(model.ScanPackageFolder(dir / "packages"), 0);
    ASSERT_TRUE(harness.WaitUntilIdle());
    EXPECT_TRUE(model.packageRows().empty());
    EXPECT_EQ(model.busy(), BusyState::Idle);
}

}  // namespace
}  // namespace tw
