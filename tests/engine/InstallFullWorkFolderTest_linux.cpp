// A work folder on the PC that fills up: the user is told the system's reason, never that the
// media or the package is at fault.

#include <gtest/gtest.h>

#include "InstallTestFixture.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallFullWorkFolder = InstallTest;

TEST_F(InstallFullWorkFolder, AnArchiveThatCannotBeInflatedThereGivesTheSystemsText) {
    TmpfsMount mount(dir / "small", "1m");
    TW_REQUIRE_TMPFS(mount);
    // Packs to a few KiB, inflates to 2 MiB: the copy fits, the plain archive does not.
    MediaArchive("AUDIO.ODA", {{"big", std::string(2u << 20, 'a')}}, true);
    CustomDataPackage small;
    small.ReportTo(messages);
    small.PrepareWorkFolders(dir / "small" / "work");
    small.mediaRoot = media();

    const PackageBuilder package = PackageBuilder().Member(2, kAudioMember, MakeOdaArchive({{"new", "N"}}));
    ASSERT_EQ(small.Extract(WritePackage(package), "", 1, 0), 0);
    EXPECT_NE(small.RunActions(), 0);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{std::make_error_code(std::errc::no_space_on_device).message()});
}

}  // namespace
}  // namespace tw::test
