/*
 * Tests CopyDroppedPackages, which copies dropped folders into a Custom Data folder. Only folders
 * holding a regular file whose name ends in ADD, in any letter case, qualify. Only their top-level
 * regular files are copied: subfolders and links are skipped. A target name already taken, whether
 * by a folder or a file, is reported once with kTextSameFolderExists and left as it was. Other
 * folders in the same drop are still copied. In every case here the result is true only when at
 * least one folder was copied.
 */
#include "library/DroppedPackages.h"

#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

using Tree = std::map<std::string, std::string>;

struct DropTest : ::testing::Test {
    // The fixture keeps the source (desktop), the target (custom) and the recorded messages across
    // several drops in one test.
    bool Drop(std::vector<fs::path> dropped) { return CopyDroppedPackages(dropped, custom.path(), messages); }

    TempDir desktop;
    TempDir custom;
    RecordingMessages messages;
};

TEST_F(DropTest, CopiesTheFilesOfAPackageFolderOnceThenSaysTheFolderExists) {
    WriteFile(desktop / "Dance/README.TXT", "read me");
    WriteFile(desktop / "Dance/INTRO.DAT", "intro");
    WriteFile(desktop / "Dance/X.ADD", "package");
    WriteFile(desktop / "Dance/Extra/Y.ADD", "subfolders are not copied");

    EXPECT_TRUE(Drop({desktop / "Dance"}));
    EXPECT_EQ(SnapshotTree(custom.path()),
              (Tree{{"Dance/INTRO.DAT", "intro"}, {"Dance/README.TXT", "read me"}, {"Dance/X.ADD", "package"}}));
    EXPECT_TRUE(messages.entries.empty());

    WriteFile(desktop / "Dance/X.ADD", "changed");
    // The first copy is not overwritten. X.ADD keeps "package" although the source now says
    // "changed".
    EXPECT_FALSE(Drop({desktop / "Dance/"}));  // a trailing separator names the same folder
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextSameFolderExists});
    EXPECT_EQ(test::ReadFile(custom / "Dance/X.ADD"), "package");
}

TEST_F(DropTest, OnlyFoldersHoldingAFileEndingInAddAreCopied) {
    WriteFile(desktop / "Notes/readme.txt", "no package here");
    WriteFile(desktop / "Notes/Inner/Z.ADD", "only in a subfolder");
    WriteFile(desktop / "Lower/pack.add", "lower case ending");
    WriteFile(desktop / "Bare/ADD", "a name that is only the ending");
    WriteFile(desktop / "Loose.ADD", "a dropped file, not a folder");
    // Notes has its ADD file only in a subfolder, Loose.ADD is a file rather than a folder, and
    // Missing does not exist. None of them is copied, and none is reported. "Bare/ADD" qualifies
    // because a name that is just the ending still ends in ADD.
    EXPECT_TRUE(Drop({desktop / "Notes", desktop / "Lower", desktop / "Bare", desktop / "Loose.ADD",
                      desktop / "Missing"}));
    EXPECT_EQ(SnapshotTree(custom.path()), (Tree{{"Bare/ADD", "a name that is only the ending"},
                                                 {"Lower/pack.add", "lower case ending"}}));
    EXPECT_TRUE(messages.entries.empty());

    // Dropping only folders that do not qualify returns false without any message, unlike a name
    // that is already taken.
    EXPECT_FALSE(Drop({desktop / "Notes"}));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(DropTest, AFolderThatExistsDoesNotStopTheOthers) {
    WriteFile(desktop / "A/a.ADD", "a");
    WriteFile(desktop / "B/b.ADD", "b");
    WriteFile(desktop / "C/c.ADD", "c");
    WriteFile(custom / "B/old.ADD", "already there");
    WriteFile(custom / "C", "a file in the way");
    // Three messages arise: the second A (already copied by the first), B (folder exists) and C (a
    // file holds the name). The old contents of B and C stay untouched.
    EXPECT_TRUE(Drop({desktop / "A", desktop / "B", desktop / "C", desktop / "A"}));
    EXPECT_EQ(SnapshotTree(custom.path()), (Tree{{"A/a.ADD", "a"}, {"B/old.ADD", "already there"},
                                                 {"C", "a file in the way"}}));
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextSameFolderExists, kTextSameFolderExists, kTextSameFolderExists}));
}

TEST_F(DropTest, LinksAreNeitherFollowedNorCopied) {
    TW_REQUIRE_LINKS();
    WriteFile(desktop / "secret.txt", "private");
    WriteFile(desktop / "Real/X.ADD", "package");
    fs::create_directories(desktop / "Pack");
    WriteFile(desktop / "Pack/X.ADD", "package");
    fs::create_symlink(desktop / "secret.txt", desktop / "Pack/secret.txt");
    fs::create_symlink(desktop / "Real/X.ADD", desktop / "Pack/Linked.ADD");
    fs::create_directory_symlink(desktop / "Real", desktop / "FolderLink");
    fs::create_directories(desktop / "OnlyLinks");
    fs::create_symlink(desktop / "Real/X.ADD", desktop / "OnlyLinks/Y.ADD");

    // Pack's two links are not copied. FolderLink is not followed. OnlyLinks holds its ADD name
    // only as a link, so it does not qualify. SnapshotTree's second argument lists folders too,
    // giving the "Pack/" entry.
    EXPECT_TRUE(Drop({desktop / "Pack", desktop / "FolderLink", desktop / "OnlyLinks"}));
    EXPECT_EQ(SnapshotTree(custom.path(), true), (Tree{{"Pack/", ""}, {"Pack/X.ADD", "package"}}));
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace tw
