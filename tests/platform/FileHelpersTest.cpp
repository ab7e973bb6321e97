/*
 * Pins down the file predicates and the split of a path into folder and name, for both backslash
 * and slash spellings.
 */
#include "platform/FileHelpers.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::SetReadOnly;
using test::TempDir;
using test::WriteFile;

TEST(FileHelpers, FileExistsAndWritableOrAbsent) {
    TempDir dir;
    WriteFile(dir / "plain.dat", "x");
    WriteFile(dir / "locked.dat", "x");
    SetReadOnly(dir / "locked.dat", true);
    fs::create_directory(dir / "folder");
    SetReadOnly(dir / "folder", true);

    EXPECT_TRUE(FileExists(dir / "plain.dat"));
    EXPECT_TRUE(FileExists(dir / "locked.dat"));
    EXPECT_FALSE(FileExists(dir / "missing.dat"));
    // FileExists holds only for files: a folder is false although it exists, while a read-only
    // file is still true.
    EXPECT_FALSE(FileExists(dir / "folder"));

    EXPECT_TRUE(IsWritableOrAbsent(dir / "plain.dat"));
    EXPECT_FALSE(IsWritableOrAbsent(dir / "locked.dat"));
    EXPECT_TRUE(IsWritableOrAbsent(dir / "missing.dat"));
    // Only an existing read-only file fails here; a missing path and a read-only folder both pass.
    EXPECT_TRUE(IsWritableOrAbsent(dir / "folder"));
}

TEST(FileHelpers, NameAndDirectoryParts) {
    EXPECT_EQ(FileNamePart("E:\\X\\Y.DAT"), "Y.DAT");
    EXPECT_EQ(DirectoryPart("E:\\X\\Y.DAT"), "E:\\X\\");
    EXPECT_EQ(FileNamePart("/media/pod/X/Y.DAT"), "Y.DAT");
    EXPECT_EQ(DirectoryPart("/media/pod/X/Y.DAT"), "/media/pod/X/");
    EXPECT_EQ(FileNamePart("Y.DAT"), "Y.DAT");
    // With no separator, the directory part is the whole name rather than an empty string.
    EXPECT_EQ(DirectoryPart("Y.DAT"), "Y.DAT");
    // A trailing separator leaves an empty file name.
    EXPECT_EQ(FileNamePart("X\\"), "");
}

}  // namespace
}  // namespace tw
