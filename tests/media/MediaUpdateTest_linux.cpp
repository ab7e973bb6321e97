// Carrying a staging tree onto the media as one transaction, and finishing or undoing an
// interrupted one at the next open. On plain folders; a real small file system (root only) where a
// test needs a full or write-protected one.

#include "media/MediaUpdate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "media/MediaJournal.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadFile;
using test::SnapshotTree;
using test::SetReadOnly;
using test::TempDir;
using test::TmpfsMount;
using test::WriteFile;

// Waits until `ready` holds, for at most ten seconds.
void WaitFor(const std::function<bool()>& ready) {
    for (int i = 0; i < 1000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ready());
}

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

    MediaUpdate Update() { return MediaUpdate(media(), stage()); }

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
    // Nothing of the transaction stays: the media holds exactly its own files.
    EXPECT_FALSE(fs::exists(media() / "TWJOURNL"));
    // Copying and verifying count the staged bytes; finishing the renames and the deletion.
    const uint64_t staged = 8 + 4 + 6;
    auto last = [&](Phase phase) {
        ProgressSnapshot found;
        for (const auto& report : reports)
            if (report.phase == phase) found = report;
        return found;
    };
    EXPECT_EQ(last(Phase::Copying), (ProgressSnapshot{Phase::Copying, staged, staged}));
    EXPECT_EQ(last(Phase::Verifying), (ProgressSnapshot{Phase::Verifying, staged, staged}));
    EXPECT_EQ(last(Phase::Finishing), (ProgressSnapshot{Phase::Finishing, 5, 5}));
}

// With and without the files copied ahead (the large one cannot be: it does not fit).
TEST_F(MediaUpdateTest, FullMediaIsPutBackByteForByte) {
    auto mount = Mount();
    TW_REQUIRE_TMPFS(*mount);
    auto before = SnapshotTree(media(), true);
    // Small files first in name order, then one that cannot fit.
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/A/NEW.DAT", "new");
    WriteFile(stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA", std::string(2 << 20, 'b'));

    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "copied ahead" : "not copied ahead");
        messages.entries.clear();
        auto update = Update();
        if (ahead) {
            update.BeginCopyAhead();
            for (const char* file :
                 {"ZEPH-Q/APP/DATA/P/A/NEW.DAT", "ZEPH-Q/APP/DATA/P/GVAR", "ZEPH-Q/MW/DATA/P/AUDIO.ODA"})
                update.CopyAhead(stage() / file);
            // Both small copies are on the media before the write goes on.
            WaitFor([&] { return fs::exists(media() / "TWJOURNL/2.NEW"); });
        }
        EXPECT_EQ(update.Apply({"ZEPH-Q\\APP\\DATA\\P\\SOUND\\OLD.WAV"}, messages), -1);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientMemory});
        // Counted as though nothing had been written: about 1 MiB more than this 1 MiB media has left.
        EXPECT_GT(update.bytesShort(), 900'000u);
        EXPECT_LT(update.bytesShort(), 2'000'000u);
        EXPECT_EQ(SnapshotTree(media(), true), before);
        EXPECT_TRUE(HasReadOnlyAttribute(media() / "ZEPH-Q/APP/DATA/P/GVAR"));
    }
}

// Files handed over while the staging tree is built are copied ahead; a file written again after
// its copy is copied again, and never goes onto the media as it was before.
TEST_F(MediaUpdateTest, FilesCopiedAheadGoOnTheMediaAsTheyAreLast) {
    const fs::path early = stage() / "ZEPH-Q/APP/DATA/P/EARLY.DAT", big = stage() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA";
    const std::string bigContent = test::RandomBytes(8 << 20, 3);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(stage());
        auto update = Update();
        update.BeginCopyAhead();
        WriteFile(early, "first");
        update.CopyAhead(early);
        WaitFor(
            [&] { return FileExists(media() / "TWJOURNL/1.NEW") && ReadFile(media() / "TWJOURNL/1.NEW") == "first"; });
        // Written again, of the same size, while a large file keeps the copying busy.
        WriteFile(early, "again");
        WriteFile(big, bigContent);
        update.CopyAhead(big);
        update.CopyAhead(early);
        WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");  // never handed over

        std::vector<ProgressSnapshot> reports;
        Progress progress([&](const ProgressSnapshot& state) { reports.push_back(state); });
        ASSERT_EQ(update.Apply({}, messages, &progress), 0);
        EXPECT_TRUE(messages.entries.empty());
        EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/EARLY.DAT"), "again");
        EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "new gvar");
        EXPECT_TRUE(ReadFile(media() / "ZEPH-Q/MW/DATA/P/AUDIO.ODA") == bigContent);
        EXPECT_FALSE(fs::exists(media() / "TWJOURNL"));
        // Copying and verifying still count each staged byte once, in order.
        const uint64_t staged = 5 + 8 + bigContent.size();
        for (Phase phase : {Phase::Copying, Phase::Verifying}) {
            uint64_t done = 0;
            for (const auto& report : reports) {
                if (report.phase != phase) continue;
                EXPECT_GE(report.done, done);
                EXPECT_EQ(report.total, staged);
                done = report.done;
            }
            EXPECT_EQ(done, staged) << PhaseName(phase);
        }
    }
}

// A write that ends before Apply (a package that cannot be installed, a request to stop) takes
// back what it copied ahead, without a word.
TEST_F(MediaUpdateTest, CopiesAheadOfAWriteThatEndsEarlyAreTakenBack) {
    const auto before = SnapshotTree(media(), true);
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    {
        auto update = Update();
        update.BeginCopyAhead();
        update.CopyAhead(stage() / "ZEPH-Q/APP/DATA/P/GVAR");
        WaitFor([&] { return fs::exists(media() / "TWJOURNL/1.NEW"); });
    }
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_TRUE(messages.entries.empty());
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

// What the write leaves in its journal folder at a crash, and what the next open makes of it.
TEST_F(MediaUpdateTest, InterruptedWriteIsFinishedOrUndoneAtTheNextOpen) {
    const auto before = SnapshotTree(media(), true);
    const fs::path journal = media() / "TWJOURNL";
    auto crashWith = [&](bool committed, bool halfFinished) {
        WriteFile(journal / "1.NEW", "new gvar");
        WriteFile(journal / "2.NEW", "boot");
        WriteFile(journal / "LOCK", "");
        WriteFile(media() / "NIMA.IND", "");
        Journal written;
        written.replaces = {{"1.NEW", "ZEPH-Q\\APP\\DATA\\P\\GVAR"}, {"2.NEW", "ZEPH-Q\\APP\\DATA\\P\\BOOT\\NEW.DAT"}};
        written.deletions = {"ZEPH-Q\\APP\\DATA\\P\\SOUND\\OLD.WAV"};
        if (committed) WriteFile(journal / "JOURNAL", FormatJournal(written));
        if (halfFinished) {
            fs::remove(media() / "ZEPH-Q/APP/DATA/P/GVAR");
            fs::rename(journal / "1.NEW", media() / "ZEPH-Q/APP/DATA/P/GVAR");
        }
    };
    struct Case {
        const char* what;
        bool committed, halfFinished;
        Recovery recovery;
        const char* text;
    };
    const Case cases[] = {
        {"copies made, not committed", false, false, Recovery::Undone, texts::kWriteRecoveredOld.data()},
        {"committed", true, false, Recovery::Finished, texts::kWriteRecoveredNew.data()},
        {"committed and half finished", true, true, Recovery::Finished, texts::kWriteRecoveredNew.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(media());
        Prepare();
        crashWith(c.committed, c.halfFinished);
        messages.entries.clear();
        EXPECT_EQ(RecoverInterruptedWrite(media(), messages), c.recovery);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.text});
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_FALSE(fs::exists(media() / "NIMA.IND"));
        auto after = SnapshotTree(media(), true);
        if (c.committed) {
            EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "new gvar");
            EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/BOOT/NEW.DAT"), "boot");
            EXPECT_FALSE(fs::exists(media() / "ZEPH-Q/APP/DATA/P/SOUND/OLD.WAV"));
        } else {
            EXPECT_EQ(after, before);
        }
        // Recovering again finds nothing to do.
        messages.entries.clear();
        EXPECT_EQ(RecoverInterruptedWrite(media(), messages), Recovery::None);
        EXPECT_TRUE(messages.entries.empty());
        EXPECT_EQ(SnapshotTree(media(), true), after);
    }
}

// Committed, but a file cannot be put in place (here a folder stands where it goes), not even at
// the second attempt: the journal stays with every copy, no original is lost, and the next open
// finishes the write once the obstacle is gone.
TEST_F(MediaUpdateTest, CommittedWriteThatCannotBeFinishedIsFinishedByTheNextOpen) {
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/BOOT.DAT", "boot");
    WriteFile(media() / "ZEPH-Q/APP/DATA/P/BOOT.DAT/IN THE WAY", "x");
    EXPECT_EQ(Update().Apply({"ZEPH-Q\\APP\\DATA\\P\\SOUND\\OLD.WAV"}, messages), MediaUpdate::kFailed);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextWriteFailedBroken});
    EXPECT_TRUE(fs::exists(media() / "TWJOURNL/JOURNAL"));
    // BOOT.DAT comes first in name order: nothing was put in place, every copy waits.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "old gvar");
    EXPECT_EQ(ReadFile(media() / "TWJOURNL/1.NEW"), "boot");
    EXPECT_EQ(ReadFile(media() / "TWJOURNL/2.NEW"), "new gvar");

    fs::remove_all(media() / "ZEPH-Q/APP/DATA/P/BOOT.DAT");
    messages.entries.clear();
    EXPECT_EQ(RecoverInterruptedWrite(media(), messages), Recovery::Finished);
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "new gvar");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/BOOT.DAT"), "boot");
    EXPECT_FALSE(fs::exists(media() / "ZEPH-Q/APP/DATA/P/SOUND/OLD.WAV"));
    EXPECT_FALSE(fs::exists(media() / "TWJOURNL"));
}

// A hostile media with a journal whose target lies behind a link to outside: nothing is finished.
TEST_F(MediaUpdateTest, AJournalLeadingThroughALinkIsLeftAlone) {
    WriteFile(dir / "outside/KEEP.DAT", "outside");
    fs::create_directory_symlink(dir / "outside", media() / "ZEPH-Q/LINK");
    WriteFile(media() / "TWJOURNL/1.NEW", "x");
    WriteFile(media() / "TWJOURNL/JOURNAL", "TAILWRIGHT JOURNAL 1\nR\t1.NEW\tZEPH-Q\\LINK\\KEEP.DAT\nEND\n");
    EXPECT_EQ(RecoverInterruptedWrite(media(), messages), Recovery::Failed);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{std::string(texts::kMediaHoldsLink) + (media() / "ZEPH-Q/LINK").string()});
    EXPECT_EQ(ReadFile(dir / "outside/KEEP.DAT"), "outside");
    EXPECT_TRUE(fs::exists(media() / "TWJOURNL/1.NEW"));
}

TEST_F(MediaUpdateTest, AJournalThatCannotBeReadIsLeftAlone) {
    WriteFile(media() / "TWJOURNL/1.NEW", "x");
    // One that leads outside the media, and one larger than any journal of ours (sparse), which
    // is not read into memory at all.
    for (const bool huge : {false, true}) {
        SCOPED_TRACE(huge ? "huge" : "outside");
        WriteFile(media() / "TWJOURNL/JOURNAL", "TAILWRIGHT JOURNAL 1\nR\t1.NEW\t..\\..\\OUTSIDE\nEND\n");
        if (huge) fs::resize_file(media() / "TWJOURNL/JOURNAL", uint64_t{32} << 20);
        messages.entries.clear();
        const auto before = SnapshotTree(media(), true);
        EXPECT_EQ(RecoverInterruptedWrite(media(), messages), Recovery::Failed);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(texts::kWriteRecoveryFailed)});
        EXPECT_EQ(SnapshotTree(media(), true), before);
        EXPECT_FALSE(fs::exists(dir / "OUTSIDE"));
    }
}

// One writer at a time: while another process holds the media's lock, a write and a recovery are
// refused and change nothing.
TEST_F(MediaUpdateTest, AnotherWriterHoldsTheMedia) {
    WriteFile(media() / "TWJOURNL/LOCK", "");
    WriteFile(stage() / "ZEPH-Q/APP/DATA/P/GVAR", "new gvar");
    const auto before = SnapshotTree(media(), true);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = open((media() / "TWJOURNL/LOCK").c_str(), O_RDWR);
        flock(fd, LOCK_EX);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    {
        // Copying ahead gives way without a word; the write says why it cannot go on.
        auto update = Update();
        update.BeginCopyAhead();
        update.CopyAhead(stage() / "ZEPH-Q/APP/DATA/P/GVAR");
        EXPECT_EQ(update.Apply({}, messages), MediaUpdate::kFailed);
    }
    EXPECT_EQ(RecoverInterruptedWrite(media(), messages), Recovery::InUse);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{std::string(texts::kMediaInUse), std::string(texts::kMediaInUse)}));
    EXPECT_EQ(SnapshotTree(media(), true), before);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The system dropped the lock with its holder: the next write goes ahead.
    messages.entries.clear();
    EXPECT_EQ(Update().Apply({}, messages), 0);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/GVAR"), "new gvar");
    EXPECT_FALSE(fs::exists(media() / "TWJOURNL"));
}

}  // namespace
}  // namespace tw
