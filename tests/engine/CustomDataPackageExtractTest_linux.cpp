// A work folder that is full: the PC's trouble, told in the system's words, not the package's.

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/CustomDataPackage.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "support/PackageBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

TEST(ExtractOnAFullDisk, ReportsTheSystemsTextNotAnInvalidPackage) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Once reported as "This Custom Data is invalid.", which sent the user after the package.
    for (std::size_t size : {std::size_t{10}, std::size_t{300} << 10}) {
        SCOPED_TRACE(size);
        test::TempDir dir;
        fs::create_directories(dir / "work/CUS/Z");
        // Every write to the member file fails as on a full disk.
        fs::create_symlink("/dev/full", dir / "work/CUS/Z/FULL.DAT");
        test::PackageBuilder().Member(1, "Z\\A.DAT", "a").Member(1, "Z\\FULL.DAT", test::RandomBytes(size, 3)).WriteTo(dir / "p.ADD");
        RecordingMessages messages;
        CustomDataPackage package;
        package.ReportTo(messages);
        package.workRoot = dir / "work";
        EXPECT_EQ(package.Extract(dir / "p.ADD", "", 1, 0), kPackageCannotOpen);
        EXPECT_EQ(messages.entries,
                  (std::vector<RecordingMessages::Entry>{{RecordingMessages::Kind::SystemError, ENOSPC, messages.Texts().at(0)}}));
        EXPECT_EQ(package.members(), (std::vector<PackageMember>{{"Z\\A.DAT", 1}}));
    }
}

}  // namespace
}  // namespace tw
