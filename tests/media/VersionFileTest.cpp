/*
 * Checks that ReadVersionFile takes the trailer words out of a VERSION file built by the fixture,
 * and that it gives an empty result for files it cannot read.
 */
#include "media/VersionFile.h"

#include <gtest/gtest.h>

#include "support/MediaFixture.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::VersionFileBytes;
using test::WriteFile;

TEST(VersionFile, ReadsTheTrailerWords) {
    TempDir dir;
    WriteFile(dir / "VERSION", VersionFileBytes(300, 112, 2, 0x1234, 3));
    auto words = ReadVersionFile(dir / "VERSION");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->formatNumber, 112);
    EXPECT_EQ(words->soulVersion, 2);
    // Only one 2 is passed to the fixture, yet both soulVersion and customVersion are expected to
    // read 2.
    EXPECT_EQ(words->customVersion, 2);
    EXPECT_EQ(words->customVersionExtra, 0x1234);
    EXPECT_EQ(words->regionCode, 3);
}

TEST(VersionFile, MissingOrShortFilesAreUnreadable) {
    TempDir dir;
    std::string whole = VersionFileBytes(10, 112, 2, 0, 3);
    // Dropping just the last byte already makes the file unreadable.
    WriteFile(dir / "short", whole.substr(0, whole.size() - 1));
    WriteFile(dir / "huge", VersionFileBytes(10, 112, 2, 0, 3).replace(12, 4, "\xff\xff\xff\x7f"));
    WriteFile(dir / "head", "1234");
    for (const char* name : {"missing", "short", "huge", "head"}) EXPECT_FALSE(ReadVersionFile(dir / name)) << name;
}

}  // namespace
}  // namespace tw
