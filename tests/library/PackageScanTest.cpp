/*
 * Tests ScanPackageFolder in two forms. The list form returns the accepted rows. The job form
 * hands each row to a callback as soon as its header is read, reports progress, and returns false
 * when cancelled. The scan visits subfolders before the folder itself. Below a subfolder it enters
 * only folders named like packages, and folder links are never entered. Every candidate file is
 * read, but only packages IsPackageAcceptable admits for the program region and media versions
 * become rows.
 */
#include "library/PackageScan.h"

#include <gtest/gtest.h>

#include "platform/Progress.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;
using test::WriteFile;

// Builds a DANCE package with the given region word and versions; the other header fields keep the
// builder's defaults.
PackageBuilder Package(uint16_t region, int16_t version, int16_t version2 = 0) {
    PackageBuilder builder;
    builder.RegionWord(region).CustomVersion(version).CustomVersion2(version2).TypeKeyword("DANCE");
    return builder;
}

// Reduces rows to file names so the tests can compare order alone.
std::vector<std::string> Names(const std::vector<PackageEntry>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.fileName);
    return names;
}

TEST(PackageScan, SubfoldersFirstThenTheFolderItself) {
    TempDir dir;
    Package(3, 2).WriteTo(dir / "z.ADD");
    Package(3, 2).WriteTo(dir / "B/b.ADD");
    Package(3, 2).WriteTo(dir / "A/a.ADD");
    Package(3, 2).WriteTo(dir / "A/B/x.ADD");      // two levels down: not found
    Package(3, 2).WriteTo(dir / "A/C.ADD/y.ADD");  // below a folder named like a package: found
    WriteFile(dir / "A/README.TXT", "");
    // A's files (a.ADD, then y.ADD inside C.ADD) come first, then B's, and last the top folder's
    // z.ADD. A/B/x.ADD is missed because B is not named like a package.
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 3, 3, {})),
              (std::vector<std::string>{"a.ADD", "y.ADD", "b.ADD", "z.ADD"}));
    // A missing folder gives no rows rather than an error.
    EXPECT_TRUE(ScanPackageFolder(dir / "missing", 3, 3, {}).empty());
}

TEST(PackageScan, LinkToAFolderIsNoSubfolder) {
    TW_REQUIRE_LINKS();
    TempDir dir;
    Package(3, 2).WriteTo(dir / "Real/a.ADD");
    fs::create_directory_symlink(dir / "Real", dir / "Link");
    fs::create_directory_symlink(dir.path(), dir / "Loop");
    // Link and Loop are not entered, so a.ADD appears once and the scan cannot follow Loop back
    // into itself.
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 3, 3, {})), (std::vector<std::string>{"a.ADD"}));
}

TEST(PackageScan, RowCarriesTheHeaderFieldsByLanguage) {
    TempDir dir;
    Package(1, 2)
        .TypeKeyword("SP")
        .TypeLabels("JL", "Label")
        .Names("JN", "Name")
        .CustomUnits(-3)
        .FpUnits(4)
        .SpLevel(7)
        .WriteTo(dir / "P/p.ADD");
    auto rows = ScanPackageFolder(dir.path(), 3, 3, {});
    ASSERT_EQ(rows.size(), 1u);
    // Region word 1 shows as "NONE", and the negative custom units are kept as the signed header
    // holds them.
    PackageEntry expected{"Label", "Name", "p.ADD", dir / "P/p.ADD", "NONE", 14, -3, 4, 2, 7};
    EXPECT_EQ(rows[0], expected);
    // Language 2 switches the label and name to the first text of each pair.
    rows = ScanPackageFolder(dir.path(), 3, 2, {});
    EXPECT_EQ(rows[0].typeLabel, "JL");
    EXPECT_EQ(rows[0].name, "JN");
}

TEST(PackageScan, AcceptanceByRegionAndMediaVersion) {
    struct Case {
        uint16_t region;
        uint16_t version, version2;
        MediaVersions media;
        int expected;
    };
    // With media versions given, a package passes when its version or second version equals one of
    // them. 1/2 against {2, 3, 0} passes on the 2. 1/0 against the same list fails, so the list's
    // zero entry does not match a zero second version.
    for (const auto& c : std::initializer_list<Case>{
             {3, 1, 0, {}, kPackageAcceptable},         // no media yet: every package of the region
             {1, 1, 0, {}, kPackageAcceptable},         // region 1 suits any region
             {2, 1, 0, {}, kPackageRejected},           // the other region's package
             {0, 0, 0, {}, kPackageRejected},           // an unreadable header
             {3, 1, 2, {2, 3, 0}, kPackageAcceptable},  // second version matches
             {3, 1, 0, {2, 3, 0}, kPackageRejected},
             {3, 2, 0, {2, 0, 0}, kPackageAcceptable},
             {3, 0xFFFF, 0, {0xFFFF, 3, 0}, kPackageAcceptable},  // 16-bit comparison
         })
        EXPECT_EQ(IsPackageAcceptable(c.version, c.version2, c.region, 3, c.media), c.expected)
            << c.region << " " << c.version << " " << c.version2;
}

TEST(PackageScan, ForeignFilesNamedLikePackagesAreLeftOut) {
    TempDir dir;
    WriteFile(dir / "junk.ADD", "not a package");
    Package(3, 2).WriteTo(dir / "good.ADD");
    Package(2, 2).WriteTo(dir / "japan.ADD");
    // junk.ADD is never a row. japan.ADD passes only when the program region is 2.
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 3, 3, {2, 3, 0})), (std::vector<std::string>{"good.ADD"}));
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 2, 3, {})), (std::vector<std::string>{"japan.ADD"}));
}

// A Custom Data folder of five package files in scan order a, y, (the folder C.ADD), b, z, where
// the folder C.ADD is a candidate that is not a package.
void WriteScanFolder(const TempDir& dir) {
    // The folder A/C.ADD counts as a candidate between y.ADD and b.ADD, making five candidates for
    // four rows.
    Package(3, 2).WriteTo(dir / "z.ADD");
    Package(3, 2).WriteTo(dir / "B/b.ADD");
    Package(3, 2).WriteTo(dir / "A/a.ADD");
    Package(3, 2).WriteTo(dir / "A/C.ADD/y.ADD");
}

TEST(PackageScanJob, RowsArriveInScanOrderAsTheirHeadersAreRead) {
    TempDir dir;
    WriteScanFolder(dir);
    std::vector<ProgressSnapshot> reports;
    // The callback records every progress snapshot in the order it is reported.
    Progress progress([&](const ProgressSnapshot& state) { reports.push_back(state); });
    std::vector<std::string> names;
    std::vector<uint64_t> doneAtDelivery;
    EXPECT_TRUE(ScanPackageFolder(
        dir.path(), 3, 3, {},
        [&](PackageEntry&& row) {
            names.push_back(row.fileName);
            doneAtDelivery.push_back(progress.Snapshot().done);
        },
        &progress));
    EXPECT_EQ(names, (std::vector<std::string>{"a.ADD", "y.ADD", "b.ADD", "z.ADD"}));
    // b.ADD arrives at 4, not 3, because the third candidate is the folder C.ADD, which is counted
    // as read but yields no row.
    EXPECT_EQ(doneAtDelivery, (std::vector<uint64_t>{1, 2, 4, 5}));  // each row as soon as it is read
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), (ProgressSnapshot{Phase::Scanning, 0, 0}));
    EXPECT_EQ(reports[1], (ProgressSnapshot{Phase::Scanning, 0, 5}));  // every candidate once found
    EXPECT_EQ(reports.back(), (ProgressSnapshot{Phase::Scanning, 5, 5}));
    // Seven reports: the start at 0/0, the total of 5 once all candidates are found, then one
    // report per header read.
    EXPECT_EQ(reports.size(), 7u);  // begin, total, one per header

    // The list at once holds the same rows.
    std::vector<PackageEntry> rows;
    // Progress may be null. The rows the callback receives equal the list form's result.
    ScanPackageFolder(dir.path(), 3, 3, {}, [&](PackageEntry&& row) { rows.push_back(std::move(row)); }, nullptr);
    EXPECT_EQ(rows, ScanPackageFolder(dir.path(), 3, 3, {}));
}

TEST(PackageScanJob, CancelStopsTheScanEarly) {
    TempDir dir;
    WriteScanFolder(dir);
    std::vector<std::string> names;

    Progress cancelledBefore;
    // When cancelled before the start, the scan returns false, delivers no row, and never reports
    // a total, so the snapshot stays at 0/0.
    cancelledBefore.Cancel();
    EXPECT_FALSE(ScanPackageFolder(
        dir.path(), 3, 3, {}, [&](PackageEntry&& row) { names.push_back(row.fileName); }, &cancelledBefore));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(cancelledBefore.Snapshot(), (ProgressSnapshot{Phase::Scanning, 0, 0}));

    Progress progress;
    EXPECT_FALSE(ScanPackageFolder(
        dir.path(), 3, 3, {},
        [&](PackageEntry&& row) {
            names.push_back(row.fileName);
            // Cancelling inside the first callback stops the scan after a.ADD, leaving 1 of 5
            // done.
            progress.Cancel();
        },
        &progress));
    EXPECT_EQ(names, std::vector<std::string>{"a.ADD"});
    EXPECT_EQ(progress.Snapshot(), (ProgressSnapshot{Phase::Scanning, 1, 5}));
}

TEST(PackageScanJob, AnEmptyOrMissingFolderEndsAtOnce) {
    TempDir dir;
    Progress progress;
    int rows = 0;
    // Both a missing folder and an empty one finish with true, no rows and a snapshot of 0/0.
    EXPECT_TRUE(ScanPackageFolder(dir / "missing", 3, 3, {}, [&](PackageEntry&&) { ++rows; }, &progress));
    EXPECT_TRUE(ScanPackageFolder(dir.path(), 3, 3, {}, [&](PackageEntry&&) { ++rows; }, &progress));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(progress.Snapshot(), (ProgressSnapshot{Phase::Scanning, 0, 0}));
}

}  // namespace
}  // namespace tw
