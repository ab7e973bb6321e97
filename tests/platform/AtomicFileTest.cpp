#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include "platform/FileHelpers.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadFile;
using test::SetReadOnly;
using test::TempDir;
using test::WriteFile;

// What a write to the media does to every file it replaces.
TEST(AtomicFile, ReplacesAnExistingFileReadOnlyOrNot) {
    TempDir dir;
    WriteFile(dir / "new.dat", "new content");
    for (bool readOnly : {false, true}) {
        WriteFile(dir / "copied.dat", "old");
        WriteFile(dir / "written.dat", "old");
        SetReadOnly(dir / "copied.dat", readOnly);
        SetReadOnly(dir / "written.dat", readOnly);
        EXPECT_EQ(CopyFileToDevice(dir / "new.dat", dir / "copied.dat"), 0) << readOnly;
        EXPECT_EQ(WriteFileAtomically(dir / "written.dat", "written"), 0) << readOnly;
        EXPECT_EQ(ReadFile(dir / "copied.dat"), "new content");
        EXPECT_EQ(ReadFile(dir / "written.dat"), "written");
        EXPECT_FALSE(FileExists(TemporarySibling(dir / "written.dat")));
        EXPECT_EQ(VerifyFile(dir / "copied.dat", dir / "new.dat"), 0);
        SetReadOnly(dir / "copied.dat", false);
        SetReadOnly(dir / "written.dat", false);
    }
}

// A link planted where the copy goes is replaced by the copy; what it pointed at stays as it was.
TEST(AtomicFile, CopyReplacesALinkAtTheTarget) {
    TW_REQUIRE_LINKS();
    TempDir dir;
    WriteFile(dir / "new.dat", "new content");
    WriteFile(dir / "outside.dat", "outside");
    std::filesystem::create_symlink(dir / "outside.dat", dir / "copied.dat");
    EXPECT_EQ(CopyFileToDevice(dir / "new.dat", dir / "copied.dat"), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "copied.dat"));
    EXPECT_EQ(ReadFile(dir / "copied.dat"), "new content");
    EXPECT_EQ(ReadFile(dir / "outside.dat"), "outside");
}

}  // namespace
}  // namespace tw
