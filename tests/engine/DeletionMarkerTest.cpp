/*
 * Tests the mapping from package type numbers to deletion marker file names, and
 * FindDeletionMarker's lookup of those files for a version under the program data folder. The
 * fixture points that folder at a temporary directory. FindDeletionMarker also hands back a game
 * mode through its reference argument, but only for some types.
 */
#include "engine/DeletionMarker.h"

#include <gtest/gtest.h>

#include "platform/ProgramData.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// Resets the program data folder on teardown, so no later test looks in a temporary folder that
// has been removed.
class DeletionMarkerTest : public ::testing::Test {
protected:
    DeletionMarkerTest() { SetProgramDataFolder(dir.path()); }
    ~DeletionMarkerTest() override { SetProgramDataFolder({}); }

    TempDir dir;
};

struct Marker {
    int typeNumber;
    const char* file;
    int gameMode;  // -1: not given back
};

// Types 2 to 4 share DELGM.DAT and differ only in the game mode they give back (1 to 3). Type 13
// has no row and is checked in TypesWithoutMarker.
const Marker kMarkers[] = {
    {1, "DELBG.DAT", -1},  {2, "DELGM.DAT", 1},   {3, "DELGM.DAT", 2},   {4, "DELGM.DAT", 3},
    {5, "DELDA.DAT", -1},  {6, "DELVN.DAT", -1},  {7, "DELSI.DAT", -1},  {8, "DELAL.DAT", -1},
    {9, "DELSO.DAT", -1},  {10, "DELEM.DAT", -1}, {11, "DELES.DAT", -1}, {12, "DELEO.DAT", -1},
    {14, "DELTD.DAT", -1}, {15, "DELRW.DAT", -1}, {16, "DELSB.DAT", -1}, {17, "DELTA.DAT", -1},
    {18, "DELMO.DAT", -1}, {19, "DELGE.DAT", -1}, {20, "DELGF.DAT", -1}, {21, "DELGT.DAT", -1},
    {22, "DELIN.DAT", -1}, {23, "DELS2.DAT", -1},
};

TEST_F(DeletionMarkerTest, EveryTypeFindsItsFileForTheVersion) {
    // All marker files are written before any lookup, so each type must pick its own file out of
    // the full set.
    for (const Marker& marker : kMarkers) WriteFile(dir / "COMMON/DATA2" / marker.file, marker.file);
    for (const Marker& marker : kMarkers) {
        SCOPED_TRACE(marker.typeNumber);
        EXPECT_EQ(DeletionMarkerFileName(marker.typeNumber), marker.file);
        // Starting at -1 lets the rows marked -1 check that the game mode was left untouched.
        int gameMode = -1;
        EXPECT_EQ(FindDeletionMarker(marker.typeNumber, 2, gameMode), dir / "COMMON/DATA2" / marker.file);
        EXPECT_EQ(gameMode, marker.gameMode);
        // Another version looks in its own folder.
        EXPECT_EQ(FindDeletionMarker(marker.typeNumber, 3, gameMode), fs::path());
    }
}

TEST_F(DeletionMarkerTest, TypesWithoutMarkerGiveNothingEvenWithTheFolderThere) {
    WriteFile(dir / "COMMON/DATA2/DELDA.DAT", "x");
    // These numbers give an empty name and no path, and they leave the caller's game mode at -7
    // even though DATA2 exists.
    for (int typeNumber : {0, 13, 24, -1, 65536}) {
        SCOPED_TRACE(typeNumber);
        EXPECT_TRUE(DeletionMarkerFileName(typeNumber).empty());
        int gameMode = -7;
        EXPECT_EQ(FindDeletionMarker(typeNumber, 2, gameMode), fs::path());
        EXPECT_EQ(gameMode, -7);
    }
}

TEST_F(DeletionMarkerTest, MissingMarkerGivesNothingButTheGameMode) {
    WriteFile(dir / "COMMON/DATA2/DELDA.DAT", "x");
    fs::create_directories(dir / "COMMON/DATA2/DELBG.DAT");  // a folder is not a marker file
    int gameMode = 0;
    // Type 3 still gives back game mode 2 although its file is absent. A folder named like the
    // marker does not count as a marker, and version 7 finds nothing.
    EXPECT_EQ(FindDeletionMarker(3, 2, gameMode), fs::path());
    EXPECT_EQ(gameMode, 2);
    EXPECT_EQ(FindDeletionMarker(1, 2, gameMode), fs::path());
    EXPECT_EQ(FindDeletionMarker(5, 7, gameMode), fs::path());
}

TEST_F(DeletionMarkerTest, NamesAreFoundWithoutRegardToCase) {
    WriteFile(dir / "Common/data2/DelDa.dat", "x");
    int gameMode = 0;
    // The match ignores case, and the result keeps the spelling found on disk.
    EXPECT_EQ(FindDeletionMarker(5, 2, gameMode), dir / "Common/data2/DelDa.dat");
}

}  // namespace
}  // namespace tw
