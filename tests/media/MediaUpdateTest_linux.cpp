// Carrying a staging tree onto a real small file system, and putting it back on failure.

#include "media/MediaUpdate.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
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
    MediaUpdateTest() { Prepare(); }

    // The media's files, on a plain folder or on a tmpfs just mounted over it.
    void Prepare() {
        WriteFile(media() / "FLASHPOD.IND", "x");
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/GVAR", "old gvar");
        WriteFile(media() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", std::string(1000, 'a'));
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/SOUND/OLD.WAV", "old sound");
        SetReadOnly(media() / "ZEPH-Q/APP/DATA/P/GVAR", true);
    }

    fs::path media() const { return dir / "media"; }
    fs::path stage() const { return dir / "stage"; }

    MediaUpdate Update() { return MediaUpdate(media(), stage(), dir / "backup"); }

    // A 1 MiB tmpfs in place of the plain folder (root only).
    std::unique_ptr<TmpfsMount> Mount() {
        auto mount = std::make_unique<TmpfsMount>(media(), "1m");
        if (mount->mounted()) Prepare();
        return mount;
    }

    TempDir dir;
    RecordingMessages messages;
};

TEST_F(MediaUpdateTest, CopiesTheStagingTreeAndDeletesWhatWasAsked) {
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/BOOT/NEW.DAT", "boot");
    WriteFile(stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", "merged");

    auto update = Update();
    std::vector<ProgressSnapshot> reports;
    Progress progress([&](const ProgressSnapshot& state) { reports.push_back(state); });
    ASSERT_EQ(update.Apply({"zeph-q\\app\\data\\p\\sound\\old.wav", "ZEPH-Q\\MISSING.DAT"}, messages, &progress), 0);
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
    // Copying counts the backups and the staged bytes, verifying the staged bytes read back.
    const uint64_t staged = 8 + 4 + 6, backups = 8 + 1000 + 9;
    auto last = [&](Phase phase) {
        ProgressSnapshot found;
        for (const auto& report : reports)
            if (report.phase == phase) found = report;
        return found;
    };
    EXPECT_EQ(last(Phase::Copying), (ProgressSnapshot{Phase::Copying, staged + backups, staged + backups}));
    EXPECT_EQ(last(Phase::Verifying), (ProgressSnapshot{Phase::Verifying, staged, staged}));
}

TEST_F(MediaUpdateTest, FullMediaIsPutBackByteForByte) {
    auto mount = Mount();
    TW_REQUIRE_TMPFS(*mount);
    auto before = SnapshotTree(media(), true);
    // Small files first in name order, then one that cannot fit.
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/A/NEW.DAT", "new");
    WriteFile(stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", std::string(2 << 20, 'b'));

    EXPECT_EQ(Update().Apply({"ZEPH-Q\\APP\\DATA\\P\\SOUND\\OLD.WAV"}, messages), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientMemory});
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_TRUE(HasReadOnlyAttribute(media() / "ZEPH-Q/APP/DATA/P/GVAR"));
}

TEST_F(MediaUpdateTest, WriteProtectedMediaChangesNothing) {
    auto mount = Mount();
    TW_REQUIRE_TMPFS(*mount);
    auto before = SnapshotTree(media(), true);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/NEW/X.DAT", "x");
    ASSERT_TRUE(mount->Remount(true));
    EXPECT_EQ(Update().Apply({}, messages), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextWriteProtected});
    ASSERT_TRUE(mount->Remount(false));
    EXPECT_EQ(SnapshotTree(media(), true), before);
}

TEST_F(MediaUpdateTest, FailedBackupStopsBeforeTheMediaIsTouched) {
    auto before = SnapshotTree(media(), true);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(dir / "backup", "a file where the backup folder should be");
    EXPECT_EQ(Update().Apply({}, messages), -1);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::SystemError);
    EXPECT_EQ(SnapshotTree(media(), true), before);
}

}  // namespace
}  // namespace tw
