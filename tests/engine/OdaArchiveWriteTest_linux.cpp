/*
 * Checks on Linux that a Write whose bytes cannot be stored returns -1 and removes what it
 * created.
 */
#include "engine/OdaArchive.h"

#include <gtest/gtest.h>

#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;

TEST(OdaArchiveWrite, AFullDeviceIsMinus1AndLeavesNoFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    test::WriteFile(dir / "IN.ODA", test::MakeOdaArchive(test::SampleMembers(1 << 20, 5)));
    OdaArchive archive;
    ASSERT_EQ(archive.Load(dir / "IN.ODA"), 0);
    // /dev/full refuses every write, so Write fails partway through.
    fs::create_symlink("/dev/full", dir / "NEW.ODA");
    EXPECT_EQ(archive.Write(dir / "NEW.ODA"), -1);
    // symlink_status looks at the link itself, so this passes only if Write removed the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "NEW.ODA")));
}

}  // namespace
}  // namespace tw
