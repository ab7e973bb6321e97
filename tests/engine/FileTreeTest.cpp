/*
 * Tests the file helpers that make folders, copy files, delete one file and remove a whole tree.
 * Most take a Windows-style relative path, with backslashes and any case, resolved below a root
 * folder and refused if it would leave that root. Read-only files and folders and symbolic links
 * are set up to check that attributes are cleared where needed and links are never followed.
 * CaptureDiagnostics collects what DeleteTree writes to the diagnostic sink so the output can be
 * compared.
 */
#include "engine/FileTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/DiagnosticLog.h"
#include "platform/FileHelpers.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace tw {
namespace {

// The diagnostic lines written while it lives.
class CaptureDiagnostics {
public:
    CaptureDiagnostics() : scope_([this](std::string_view line) { lines_ += line; }) {}
    // Returns the lines so far and empties the buffer, so each check sees only what was written
    // since the last Take.
    std::string Take() { return std::exchange(lines_, {}); }

private:
    std::string lines_;
    // Declared after lines_, so it is built after and destroyed before the string its callback
    // appends to.
    ScopedDiagnosticSink scope_;
};

using test::NamesIn;
using test::ReadFile;
using test::SetReadOnly;
using test::TempDir;
using test::WriteFile;

// The last component counts as a file name and is not created unless the path ends in a separator.
TEST(MakeFolders, CreatesMissingLevelsAndTheLastOnlyWithATrailingSeparator) {
    TempDir dir;
    MakeFolders(dir / "a/b/c/file.dat");
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_FALSE(fs::exists(dir / "a/b/c/file.dat"));
    MakeFolders(dir / "x/y/");
    EXPECT_TRUE(fs::is_directory(dir / "x/y"));
}

// An existing folder is reused when its spelling differs only in case, and the final file name is
// not created.
TEST(MakeFoldersBelow, KeepsExistingSpellingAndRefusesEscapes) {
    TempDir dir;
    fs::create_directories(dir / "base/Zeph-Q");
    EXPECT_EQ(MakeFoldersBelow(dir / "base", "ZEPH-Q\\APP\\DATA\\P\\CUS.CFG"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "base/Zeph-Q/APP/DATA/P"));
    // One folder, spelled as it was, whether the file system tells spellings apart or not.
    EXPECT_EQ(NamesIn(dir / "base"), (std::vector<std::string>{"Zeph-Q"}));
    EXPECT_FALSE(fs::exists(dir / "base/Zeph-Q/APP/DATA/P/CUS.CFG"));

    EXPECT_EQ(MakeFoldersBelow(dir / "base", "..\\outside\\x\\"), kPathRefused);
    EXPECT_EQ(MakeFoldersBelow(dir / "base", "a/../../outside/"), kPathRefused);
    EXPECT_FALSE(fs::exists(dir / "outside"));
    // Not even the first level a exists, so the whole path is checked before any folder is made.
    EXPECT_FALSE(fs::exists(dir / "base/a"));
}

TEST(CopyWithFolders, ReplacesReadOnlyDestinationAndCreatesThreeLevels) {
    TempDir dir;
    WriteFile(dir / "src.dat", "new");
    WriteFile(dir / "old/dst.dat", "old");
    SetReadOnly(dir / "old/dst.dat", true);
    EXPECT_EQ(CopyWithFolders(dir / "src.dat", dir / "old/dst.dat"), 0);
    EXPECT_EQ(ReadFile(dir / "old/dst.dat"), "new");

    EXPECT_EQ(CopyWithFolders(dir / "src.dat", dir / "l1/l2/l3/dst.dat"), 0);
    EXPECT_EQ(ReadFile(dir / "l1/l2/l3/dst.dat"), "new");
}

// An empty source or destination gives -1 and creates none of the destination's folders.
TEST(CopyWithFolders, FailuresAreReported) {
    TempDir dir;
    WriteFile(dir / "src.dat", "x");
    EXPECT_EQ(CopyWithFolders("", dir / "new/dst.dat"), -1);
    EXPECT_EQ(CopyWithFolders(dir / "src.dat", ""), -1);
    EXPECT_FALSE(fs::exists(dir / "new"));
    // A copy that cannot be made is not a success.
    EXPECT_EQ(CopyWithFolders(dir / "missing.dat", dir / "dst.dat"), -1);
}

TEST(CopyBelow, CopiesAtTheSameRelativePathAndRefusesEscapes) {
    TempDir dir;
    WriteFile(dir / "stage/ZEPH-Q/APP/GVAR", "vars");
    fs::create_directories(dir / "media/zeph-q");
    // The existing folder zeph-q is matched to ZEPH-Q, and the copy lands at the same relative
    // path below media.
    EXPECT_EQ(CopyBelow(dir / "stage", dir / "media", "ZEPH-Q\\APP\\GVAR"), 0);
    EXPECT_EQ(ReadFile(dir / "media/zeph-q/APP/GVAR"), "vars");

    WriteFile(dir / "secret", "s");
    // Parent steps, a path from the root, a drive letter and a path that climbs out after a step
    // down are each refused.
    for (const char* escape : {"..\\secret", "\\etc\\passwd", "C:\\x", "a/../../secret"})
        EXPECT_EQ(CopyBelow(dir / "stage", dir / "media", escape), -1) << escape;
    EXPECT_EQ(CopyBelow(dir / "stage", dir / "media", ""), -1);
    EXPECT_FALSE(fs::exists(dir / "media/secret"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "secret"));
}

TEST(DeleteMediaFile, DeletesReadOnlyFileBelowTheRootOnly) {
    TempDir dir;
    WriteFile(dir / "media/ZEPH-Q/A.DAT", "x");
    SetReadOnly(dir / "media/ZEPH-Q/A.DAT", true);
    WriteFile(dir / "outside.dat", "keep");
    EXPECT_EQ(DeleteMediaFile(dir / "media", "zeph-q\\a.dat"), 0);
    EXPECT_FALSE(fs::exists(dir / "media/ZEPH-Q/A.DAT"));
    // A missing file counts as deleted and returns 0; only a path escaping the root is refused.
    EXPECT_EQ(DeleteMediaFile(dir / "media", "missing.dat"), 0);
    EXPECT_EQ(DeleteMediaFile(dir / "media", "..\\outside.dat"), kPathRefused);
    EXPECT_TRUE(fs::exists(dir / "outside.dat"));
}

TEST(MakeWritable, ClearsOnlyWhatIsNeeded) {
    TempDir dir;
    WriteFile(dir / "f", "x");
    SetReadOnly(dir / "f", true);
    EXPECT_TRUE(MakeWritable(dir / "f"));
    EXPECT_TRUE(IsWritableOrAbsent(dir / "f"));
    // A missing path needs no change and reports true.
    EXPECT_TRUE(MakeWritable(dir / "missing"));
}

TEST(DeleteTree, RemovesReadOnlyFiles) {
    TempDir dir;
    WriteFile(dir / "work/a/file.dat", "x");
    SetReadOnly(dir / "work/a/file.dat", true);
    ASSERT_TRUE(HasReadOnlyAttribute(dir / "work/a/file.dat"));

    CaptureDiagnostics out;
    EXPECT_EQ(DeleteTree(dir / "work"), 1);
    // DeleteTree returns 1 when it removed the tree. The counts match one line per folder removed:
    // two here (work and a), three in the next test, and one in the link test.
    EXPECT_EQ(out.Take(), "success\nsuccess\n");
    EXPECT_FALSE(fs::exists(dir / "work"));
}

TEST(DeleteTree, RemovesReadOnlyFilesAndFolders) {
    TempDir dir;
    WriteFile(dir / "work/a/b/file.dat", "x");
    WriteFile(dir / "work/top.dat", "y");
    SetReadOnly(dir / "work/a/b/file.dat", true);
    SetReadOnly(dir / "work/top.dat", true);
    SetReadOnly(dir / "work/a/b", true);
    SetReadOnly(dir / "work/a", true);
    SetReadOnly(dir / "work", true);
    if (!HasReadOnlyAttribute(dir / "work"))
        GTEST_SKIP() << "this file system does not keep the read-only attribute on folders (Wine's does not); "
                        "read-only files are removed in RemovesReadOnlyFiles";

    CaptureDiagnostics out;
    EXPECT_EQ(DeleteTree(dir / "work"), 1);
    EXPECT_EQ(out.Take(), "success\nsuccess\nsuccess\n");
    EXPECT_FALSE(fs::exists(dir / "work"));
}

TEST(DeleteTree, MissingFolderGivesZeroAndPrintsNothing) {
    TempDir dir;
    CaptureDiagnostics out;
    // A missing folder is not an error: 0 and no output.
    EXPECT_EQ(DeleteTree(dir / "missing"), 0);
    EXPECT_EQ(out.Take(), "");
}

TEST(DeleteTree, LinksAreRemovedNotFollowed) {
    TW_REQUIRE_LINKS();
    TempDir dir;
    WriteFile(dir / "outside/keep.dat", "keep");
    WriteFile(dir / "work/file.dat", "x");
    fs::create_directory_symlink(dir / "outside", dir / "work/dirlink");
    fs::create_symlink(dir / "outside/keep.dat", dir / "work/filelink");
    SetReadOnly(dir / "outside/keep.dat", true);

    CaptureDiagnostics out;
    EXPECT_EQ(DeleteTree(dir / "work"), 1);
    EXPECT_EQ(out.Take(), "success\n");
    EXPECT_FALSE(fs::exists(dir / "work"));
    EXPECT_EQ(ReadFile(dir / "outside/keep.dat"), "keep");
    // The link's target keeps both its content and its read-only attribute, so neither link was
    // followed.
    EXPECT_FALSE(IsWritableOrAbsent(dir / "outside/keep.dat"));

    // A link given as the folder itself, with or without a trailing separator, is not descended.
    fs::create_directory_symlink(dir / "outside", dir / "link");
    CaptureDiagnostics again;
    // Both spellings return 0 and write nothing, so the linked folder is left untouched.
    EXPECT_EQ(DeleteTree(dir / "link/"), 0);
    EXPECT_EQ(DeleteTree(dir / "link"), 0);
    EXPECT_EQ(again.Take(), "");
    EXPECT_TRUE(fs::exists(dir / "outside/keep.dat"));
}

}  // namespace
}  // namespace tw
