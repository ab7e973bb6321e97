#include "library/PackageScan.h"

#include <gtest/gtest.h>

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;
using test::WriteFile;

PackageBuilder Package(uint16_t region, int16_t version, int16_t version2 = 0) {
    PackageBuilder builder;
    builder.RegionWord(region).CustomVersion(version).CustomVersion2(version2).TypeKeyword("DANCE");
    return builder;
}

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
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 3, 3, {})),
              (std::vector<std::string>{"a.ADD", "y.ADD", "b.ADD", "z.ADD"}));
    EXPECT_TRUE(ScanPackageFolder(dir / "missing", 3, 3, {}).empty());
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
    PackageEntry expected{"Label", "Name", "p.ADD", dir / "P/p.ADD", "NONE", 14, -3, 4, 2, 7};
    EXPECT_EQ(rows[0], expected);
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
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 3, 3, {2, 3, 0})), (std::vector<std::string>{"good.ADD"}));
    EXPECT_EQ(Names(ScanPackageFolder(dir.path(), 2, 3, {})), (std::vector<std::string>{"japan.ADD"}));
}

}  // namespace
}  // namespace tw
