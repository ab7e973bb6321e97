#include "engine/GzipFile.h"

#include <gtest/gtest.h>

#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

fs::perms PermissionBits(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(GzipCompress, GzipFileHasOwnerReadAndWriteOnly) {
    TempDir dir;
    WriteFile(dir / "AUDIO.ODA", "content");
    GzipFile gzip;
    fs::path gzPath;
    ASSERT_TRUE(gzip.Compress(dir / "AUDIO.ODA", gzPath));
    EXPECT_EQ(PermissionBits(gzPath), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(GzipCompress, AFullDeviceIsAFailureNotAShortFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    WriteFile(dir / "AUDIO.ODA", test::RandomBytes(1 << 20, 7));
    fs::create_symlink("/dev/full", dir / "AUDIO.ODA.gz");
    GzipFile gzip;
    fs::path gzPath = "unchanged";
    EXPECT_FALSE(gzip.Compress(dir / "AUDIO.ODA", gzPath));
    EXPECT_EQ(gzPath, fs::path("unchanged"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "AUDIO.ODA.gz")));
}

TEST(GzipInflateInPlace, KeepsThePermissionsOfTheFile) {
    TempDir dir;
    WriteFile(dir / "LED.ODA", test::MakeGzip("led patterns"));
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "LED.ODA", permissions);
    ASSERT_TRUE(GzipFile::InflateInPlace(dir / "LED.ODA"));
    EXPECT_EQ(test::ReadFile(dir / "LED.ODA"), "led patterns");
    EXPECT_EQ(PermissionBits(dir / "LED.ODA"), permissions);
}

}  // namespace
}  // namespace tw
