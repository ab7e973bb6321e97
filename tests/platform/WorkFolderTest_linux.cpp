/*
 * Checks on Linux that PrepareWorkFolder makes a folder named after the effective user id under
 * the temporary folder it is given, private to that user, and takes it back on a later run even
 * after its mode was widened. A link or file planted at that name is neither followed nor changed,
 * and another folder directly under the same parent is used instead. ScratchFolder is checked to
 * make a private folder named from its prefix and a dash, and to remove it with its content when
 * it goes out of scope.
 */
#include "platform/WorkFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ScratchFolder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// Takes a folder path with a trailing separator, so parent_path is the folder itself; lstat does
// not follow links, so a link fails S_ISDIR, and the mode must be exactly 0700, with no set-id or
// sticky bit, and the owner must be the effective user.
bool IsPrivateFolder(const fs::path& path) {
    struct stat st {};
    return lstat(path.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700 &&
           st.st_uid == geteuid();
}

fs::path ExpectedName(const TempDir& dir) { return dir / ("KAVOCustom-" + std::to_string(geteuid())); }

TEST(WorkFolder, IsCreatedPrivateAndTakenBackOnTheNextRun) {
    TempDir temp;
    auto folder = PrepareWorkFolder(temp.path());
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, ExpectedName(temp) / "");
    EXPECT_TRUE(IsPrivateFolder(*folder));

    // Widening the mode to 0755 between runs checks that the next run returns the same folder and
    // makes it private again.
    chmod(ExpectedName(temp).c_str(), 0755);
    auto again = PrepareWorkFolder(temp.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *folder);
    EXPECT_TRUE(IsPrivateFolder(*again));
}

TEST(WorkFolder, PlantedLinkOrFileIsNotFollowed) {
    for (bool plantLink : {true, false}) {
        TempDir temp;
        fs::create_directory(temp / "elsewhere");
        // Open to others, so that a folder made private through the link would show.
        const fs::perms planted = fs::perms(0755);
        fs::permissions(temp / "elsewhere", planted);
        if (plantLink)
            fs::create_directory_symlink(temp / "elsewhere", ExpectedName(temp));
        else
            WriteFile(ExpectedName(temp), "planted");

        auto folder = PrepareWorkFolder(temp.path());
        ASSERT_TRUE(folder);
        // The planted name is skipped, yet the folder chosen instead still sits directly under the
        // temporary folder.
        EXPECT_NE(folder->parent_path(), ExpectedName(temp));
        EXPECT_EQ(folder->parent_path().parent_path(), temp.path());
        EXPECT_TRUE(IsPrivateFolder(*folder));
        // What was planted is left as it was.
        EXPECT_EQ(fs::status(temp / "elsewhere").permissions() & fs::perms::all, planted);
    }
}

TEST(WorkFolder, NoTemporaryFolderGivesNothing) { EXPECT_FALSE(PrepareWorkFolder({})); }

TEST(ScratchFolder, IsMadeBelowTheFolderGivenAndRemovedWithItsContent) {
    TempDir parent;
    fs::path made;
    {
        ScratchFolder scratch("fuzz-x", parent.path());
        made = scratch.path();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.parent_path(), parent.path());
        EXPECT_TRUE(made.filename().string().starts_with("fuzz-x-"));
        EXPECT_TRUE(IsPrivateFolder(made / ""));
        WriteFile(made / "sub" / "file", "x");
    }
    EXPECT_FALSE(fs::exists(made));
    // A parent that does not exist gives an empty path.
    EXPECT_TRUE(ScratchFolder("fuzz-x", parent / "missing").path().empty());
}

}  // namespace
}  // namespace tw
