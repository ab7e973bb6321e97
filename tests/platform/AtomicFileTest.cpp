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
        EXPECT_EQ(CopyFileAtomically(dir / "new.dat", dir / "copied.dat"), 0) << readOnly;
        EXPECT_EQ(WriteFileAtomically(dir / "written.dat", "written"), 0) << readOnly;
        EXPECT_EQ(ReadFile(dir / "copied.dat"), "new content");
        EXPECT_EQ(ReadFile(dir / "written.dat"), "written");
        EXPECT_FALSE(FileExists(TemporarySibling(dir / "copied.dat")));
        EXPECT_EQ(VerifyFile(dir / "copied.dat", dir / "new.dat"), 0);
        SetReadOnly(dir / "copied.dat", false);
        SetReadOnly(dir / "written.dat", false);
    }
}

}  // namespace
}  // namespace tw
