// Carrying a staging tree onto a real small file system, and putting it back on failure.

#include "media/MediaUpdate.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadFile;
using test::SnapshotTree;
using test::SetReadOnly;
using test::TempDir;
using test::TmpfsMount;
using test::WriteFile;

class MediaUpdateTest : public ::testing::Test {
protected:
    MediaUpdateTest() : mount(dir / "media", "1m") {
        if (!mount.mounted()) return;
        WriteFile(media() / "FLASHPOD.IND", "x");
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/GVAR", "old gvar");
        WriteFile(media() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", std::string(1000, 'a'));
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/SOUND/OLD.WAV", "old sound");
        SetReadOnly(media() / "ZEPH-Q/APP/DATA/P/GVAR", true);
    }

    fs::path media() const { return dir / "media"; }
    fs::path stage() const { return dir / "stage"; }

    MediaUpdate Update() { return MediaUpdate(media(), stage(), dir / "backup"); }

    TempDir dir;
    TmpfsMount mount;
    RecordingMessages messages;
    ScopedMessages scope{messages};
};

TEST_F(MediaUpdateTest, CopiesTheStagingTreeAndDeletesWhatWasAsked) {
    TW_REQUIRE_TMPFS(mount);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/BOOT/NEW.DAT", "boot");
    WriteFile(stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", "merged");

    auto update = Update();
    ASSERT_EQ(update.Apply({"zeph-q\\app\\data\\p\\sound\\old.wav", "ZEPH-Q\\MISSING.DAT"}), 0);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "new gvar");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/BOOT/NEW.DAT"), "boot");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA"), "merged");
    EXPECT_FALSE(fs::exists(media() / "ZEPH-Q/APP/DATA/P/SOUND/OLD.WAV"));
    EXPECT_EQ(update.folders(), (std::vector<std::string>{"ZEPH-Q", "ZEPH-Q\\APP", "ZEPH-Q\\APP\\DATA",
                                                          "ZEPH-Q\\APP\\DATA\\P", "ZEPH-Q\\APP\\DATA\\P\\BOOT",
                                                          "ZEPH-Q\\MW", "ZEPH-Q\\MW\\DATA", "ZEPH-Q\\MW\\DATA\\P"}));
    EXPECT_EQ(update.files(), (std::vector<std::string>{"ZEPH-Q\\APP\\DATA\\P\\BOOT\\NEW.DAT",
                                                        "ZEPH-Q\\APP\\DATA\\P\\GVAR", "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA"}));
    // No temporary names are left behind.
    for (const auto& [name, content] : SnapshotTree(media(), true)) EXPECT_EQ(name.find(".tw-new"), std::string::npos) << name;
}

TEST_F(MediaUpdateTest, FullMediaIsPutBackByteForByte) {
    TW_REQUIRE_TMPFS(mount);
    auto before = SnapshotTree(media(), true);
    // Small files first in name order, then one that cannot fit.
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/A/NEW.DAT", "new");
    WriteFile(stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", std::string(2 << 20, 'b'));

    EXPECT_EQ(Update().Apply({"ZEPH-Q\\APP\\DATA\\P\\SOUND\\OLD.WAV"}), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientMemory});
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_TRUE(HasReadOnlyAttribute(media() / "ZEPH-Q/APP/DATA/P/GVAR"));
}

TEST_F(MediaUpdateTest, WriteProtectedMediaChangesNothing) {
    TW_REQUIRE_TMPFS(mount);
    auto before = SnapshotTree(media(), true);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/NEW/X.DAT", "x");
    ASSERT_TRUE(mount.Remount(true));
    EXPECT_EQ(Update().Apply({}), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextWriteProtected});
    ASSERT_TRUE(mount.Remount(false));
    EXPECT_EQ(SnapshotTree(media(), true), before);
}

TEST_F(MediaUpdateTest, FailedBackupStopsBeforeTheMediaIsTouched) {
    TW_REQUIRE_TMPFS(mount);
    auto before = SnapshotTree(media(), true);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(dir / "backup", "a file where the backup folder should be");
    EXPECT_EQ(Update().Apply({}), -1);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::SystemError);
    EXPECT_EQ(SnapshotTree(media(), true), before);
}

}  // namespace
}  // namespace tw
