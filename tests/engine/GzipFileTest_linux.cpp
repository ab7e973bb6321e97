/*
 * Linux-only checks on GzipFile that need POSIX permissions, the /dev/full device or the system
 * gzip command. They cover the permission bits of a written gzip file, a write failure on a full
 * device, the gzip tool accepting Compress output, and InflateInPlace keeping a file's permission
 * bits.
 */
#include "engine/GzipFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// Masks to the nine read, write and execute bits, so set-id and sticky bits do not affect the
// comparisons.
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
    // The .gz name is a link to a device that rejects every write, so Compress must notice the
    // write error, and afterwards not even the link remains.
    fs::create_symlink("/dev/full", dir / "AUDIO.ODA.gz");
    GzipFile gzip;
    fs::path gzPath = "unchanged";
    EXPECT_FALSE(gzip.Compress(dir / "AUDIO.ODA", gzPath));
    EXPECT_EQ(gzPath, fs::path("unchanged"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "AUDIO.ODA.gz")));
}

// The gzip command itself accepts what the program writes, a source of several pieces too, and the
// header is the one zlib's gzip writer gives on this system.
TEST(GzipCompress, TheGzipCommandAcceptsTheFile) {
    TempDir dir;
    const std::string content = test::MotionTable(5 << 20, 1) + test::RandomBytes(30000, 2) + test::PcmTone(4 << 20, 3);
    WriteFile(dir / "AUDIO.ODA", content);
    fs::path gzPath;
    ASSERT_TRUE(GzipFile::Compress(dir / "AUDIO.ODA", gzPath));
    EXPECT_EQ(test::ReadFile(gzPath).substr(0, 10), std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10));
    // gzip -t checks the whole file, including its CRC and length trailer; a status of 0 means it
    // passed.
    const std::string command = "gzip -t '" + gzPath.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string inflated = "gzip -dc '" + gzPath.string() + "' > '" + (dir / "out").string() + "'";
    ASSERT_EQ(std::system(inflated.c_str()), 0);
    EXPECT_TRUE(test::ReadFile(dir / "out") == content);
}

TEST(GzipInflateInPlace, KeepsThePermissionsOfTheFile) {
    TempDir dir;
    WriteFile(dir / "LED.ODA", test::MakeGzip("led patterns"));
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    // Group read is added so the check shows the original bits are carried over rather than reset
    // to the owner-only mode that Compress uses.
    fs::permissions(dir / "LED.ODA", permissions);
    ASSERT_TRUE(GzipFile::InflateInPlace(dir / "LED.ODA"));
    EXPECT_EQ(test::ReadFile(dir / "LED.ODA"), "led patterns");
    EXPECT_EQ(PermissionBits(dir / "LED.ODA"), permissions);
}

}  // namespace
}  // namespace tw
