// Media files that are there but cannot be read: never taken as absent, never opened when they
// are no regular file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "InstallTestFixture.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallUnreadableMedia = InstallTest;

// A folder or a pipe where the media keeps `file`.
enum class Odd { Folder, Pipe };

void PutOddFile(const fs::path& path, Odd kind) {
    fs::create_directories(path.parent_path());
    if (kind == Odd::Folder) {
        fs::create_directory(path);
    } else {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
}

TEST_F(InstallUnreadableMedia, StopsTheWriteWithTheSystemsText) {
    // Each was once taken as absent: variables merged from zeros and staged over the real file,
    // DYNAUDIO.ODA and HDDYNAUD.ODA merges silently not staged, LED.ODA "not found". A pipe
    // would have blocked the engine.
    struct Case {
        const char* member;
        int action;
        std::string content;
    } cases[] = {
        {kGvarMember, 14, ChangeListImage("GCFG", {{0, 1, 1}})},
        {kRvarMember, 15, ChangeListImage("RCFG", {{0, 1, 1}})},
        {kFvarMember, 13, ChangeListImage("FCFG", {{0, 1, 1}})},
        {kDynaudioMember, 2, MakeOdaArchive({{"d", "D"}})},
        {kHddynaudMember, 2, MakeOdaArchive({{"h", ""}})},
        {kLedMember, 2, MakeOdaArchive({{"l", "L"}})},
        {"ZEPH-Q\\OTHER.ODA", 2, MakeOdaArchive({{"o", "O"}})},
    };
    for (Odd kind : {Odd::Folder, Odd::Pipe}) {
        const std::string expected = std::make_error_code(kind == Odd::Folder ? std::errc::is_a_directory
                                                                                : std::errc::not_supported)
                                         .message();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.member) + (kind == Odd::Folder ? " folder" : " pipe"));
            CustomDataPackage fresh = FreshEngine();
            const fs::path odd = *ResolveBelow(media(), c.member);
            PutOddFile(odd, kind);
            const PackageBuilder package =
                PackageBuilder().Member(c.action, c.member, c.content).Member(1, "ZEPH-Q\\AFTER.DAT", "after");
            ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
            EXPECT_EQ(fresh.RunActions(), -1);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{expected});
            EXPECT_EQ(fresh.FinishArchives(), 0);
            EXPECT_TRUE(SnapshotTree(staging()).empty());
            fs::remove_all(odd);
        }
    }
}

}  // namespace
}  // namespace tw::test
