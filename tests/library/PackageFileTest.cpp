/*
 * Tests ReadPackageFile, which from one read of a package file yields its list row, its header
 * result, whether it is acceptable for the program region and media versions, and whether it is a
 * game package. A header result of 0 means the header was read. A bad magic word or a file too
 * short gives kPackageWrongMagic, and a file that cannot be opened gives kPackageCannotOpen. The
 * row always carries the file name and path.
 */
#include "library/PackageFile.h"

#include <gtest/gtest.h>

#include "engine/CustomDataPackage.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;
using test::WriteFile;

TEST(ReadPackageFile, OneReadTellsTheRowAcceptanceAndGamePackage) {
    TempDir dir;
    PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("PLAYMODE2")
        .TypeLabels("JL", "Game")
        .Names("JN", "Tag")
        .CustomUnits(6)
        .FpUnits(2)
        .SpLevel(4)
        .WriteTo(dir / "game.ADD");
    PackageBuilder().RegionWord(3).CustomVersion(2).TypeKeyword("DANCE").WriteTo(dir / "dance.ADD");
    PackageBuilder().RegionWord(2).CustomVersion(2).TypeKeyword("PLAYMODE1").WriteTo(dir / "japan.ADD");
    PackageBuilder().RegionWord(3).CustomVersion(1).TypeKeyword("DANCE").WriteTo(dir / "old.ADD");
    PackageBuilder().Magic("CDAX").RegionWord(3).CustomVersion(2).TypeKeyword("PLAYMODE3").WriteTo(dir / "magic.ADD");
    WriteFile(dir / "short.ADD", "CDAT");

    // Media version 2 is listed, so the version-2 packages pass and old.ADD, at version 1, does
    // not. japan.ADD fails on region word 2 against program region 3.
    const MediaVersions media{2, 3, 0};
    struct Case {
        const char* file;
        int headerResult;
        bool acceptable;
        bool gamePackage;
    } cases[] = {
        {"game.ADD", 0, true, true},
        {"dance.ADD", 0, true, false},
        {"japan.ADD", 0, false, true},  // the other region's game package
        {"old.ADD", 0, false, false},   // built for another CUSTOM version
        // Only the region and version words decide acceptance, whatever the magic says.
        {"magic.ADD", kPackageWrongMagic, true, true},
        {"short.ADD", kPackageWrongMagic, false, false},
        {"missing.ADD", kPackageCannotOpen, false, false},
    };
    for (const auto& c : cases) {
        // The last integer argument picks the language of labels and names. Here 3 picks the
        // second text of each pair, as the row check below shows.
        PackageFileRead read = ReadPackageFile(dir / c.file, 3, 3, media);
        EXPECT_EQ(read.headerResult, c.headerResult) << c.file;
        EXPECT_EQ(read.HeaderRead(), c.headerResult == 0) << c.file;
        EXPECT_EQ(read.acceptable, c.acceptable) << c.file;
        EXPECT_EQ(read.gamePackage, c.gamePackage) << c.file;
        EXPECT_EQ(read.row.fileName, c.file);
    }

    // PLAYMODE2 is marked as a game package while DANCE is not. Region word 3 shows as "US".
    PackageEntry game{"Game", "Tag", "game.ADD", dir / "game.ADD", "US", 1, 6, 2, 2, 4};
    EXPECT_EQ(ReadPackageFile(dir / "game.ADD", 3, 3, media).row, game);
    // Language 2 takes the first text of each pair, "JN".
    EXPECT_EQ(ReadPackageFile(dir / "game.ADD", 3, 2, media).row.name, "JN");
    // An unopenable file still gives a row with its name and path, region "NONE" and all numbers
    // zero.
    PackageEntry missing{"", "", "missing.ADD", dir / "missing.ADD", "NONE", 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadPackageFile(dir / "missing.ADD", 3, 3, media).row, missing);
}

}  // namespace
}  // namespace tw
