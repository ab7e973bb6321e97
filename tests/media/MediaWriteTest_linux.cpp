// The whole write: the checks, the job on its worker thread, the end on the owner's thread, the
// eject. On plain folders; a real small file system (root only) where a test needs a full or
// write-protected one.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/VarFile.h"
#include "media/CustomList.h"
#include "media/DemoFlashpod.h"
#include "media/EditSession.h"
#include "media/MediaModel.h"
#include "media/WriteJob.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/ProgramData.h"
#include "platform/qt/Eject.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/ModelHarness.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw {
namespace {

using test::MediaContent;
using test::NamesIn;
using test::PackageBuilder;
using test::ReadFile;
using test::SnapshotTree;
using test::TempDir;
using test::TmpfsMount;
using test::WriteCapacityFile;
using test::WriteFile;
using test::WriteMedia;

// Each test starts from a fresh temporary folder: program data with two deletion markers, a model
// configured from that data, and a media folder whose CUS.CFG holds one DANCE entry of 3 units
// plus the old dance file that the DANCE marker removes.
class MediaWriteTest : public ::testing::Test {
protected:
    // The order matters. The capacity table is loaded from ProgramDataFolder(), so the folder must
    // be set first, and the markers must be on disk before the model uses them. The tmp folder is
    // created before PrepareTempFolder is handed it.
    MediaWriteTest() {
        WriteCapacityFile(dir / "program", 2, 40, 12, 5);
        SetProgramDataFolder(dir / "program");
        // Deletion markers: DANCE's removes the dance file, BOOT's the boot file.
        Marker("DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT").WriteTo(dir / "program/COMMON/DATA2/DELDA.DAT");
        Marker("BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT").WriteTo(dir / "program/COMMON/DATA2/DELBG.DAT");
        CapacityTable capacity;
        LoadCapacityTable(ProgramDataFolder(), capacity);
        model.Configure(3, 3, capacity);
        model.SetCustomDataFolder(dir / "packages");
        fs::create_directories(dir / "tmp");
        model.PrepareTempFolder(dir / "tmp");
        PrepareMedia();
    }
    // SetProgramDataFolder is a free function. Without this reset, the folder would outlive the
    // fixture and point later tests at a folder whose TempDir is already gone.
    ~MediaWriteTest() override { SetProgramDataFolder({}); }

    // The fixture's constructor calls this, and so does MountMedia, because a fresh mount starts
    // empty. writeOnce calls it before each of its runs, after the media folder has been removed.
    void PrepareMedia() {
        MediaContent content;
        content.customList += "DANCE\tL2\tDance\tN2\tOld dance\t3\t0\t0\t0\r\n";
        WriteMedia(media(), content);
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT", "old dance");
    }

    // A tmpfs of `size` in place of the plain media folder, with the same files (root only).
    std::unique_ptr<TmpfsMount> MountMedia(const std::string& size) {
        // A tmpfs mounted over the media folder hides the plain folder's files, so the media is
        // filled again, but only when the mount succeeded.
        auto mount = std::make_unique<TmpfsMount>(media(), size);
        if (mount->mounted()) PrepareMedia();
        harness.realVolume = true;
        return mount;
    }

    // A marker has only a type keyword and one member naming the media file it deletes, with empty
    // content. It carries no region word, version or units, unlike Package.
    static PackageBuilder Marker(std::string_view type, std::string_view deletes) {
        PackageBuilder marker;
        marker.TypeKeyword(type).Member(8, deletes, "");
        return marker;
    }

    // The name serves as the folder, the file stem and the N2 name. TypeLabels makes the L2 label
    // equal to the type, so Samba as DANCE is recorded on the media as
    // "DANCE\tL2\tDANCE\tN2\tSamba\t1".
    fs::path Package(const std::string& name, std::string_view type, std::string_view file, int16_t units = 1) {
        fs::path path = dir / "packages" / name / (name + ".ADD");
        PackageBuilder()
            .RegionWord(3)
            .CustomVersion(2)
            .TypeKeyword(type)
            .TypeLabels("L2", std::string(type))
            .Names("N2", name)
            .CustomUnits(units)
            .Member(1, file, "from " + name)
            .WriteTo(path);
        return path;
    }

    // This is the row a selection would pass to the model. Its units and customVersion 2 mirror
    // what Package writes into the file itself.
    PackageEntry Row(const fs::path& path, int16_t units = 1) {
        PackageEntry row;
        row.filePath = path;
        row.customUnits = units;
        row.customVersion = 2;
        return row;
    }

    // Messages from the open are cleared, so a test's message checks cover only what follows. A
    // failed ASSERT here ends only this helper, not the calling test.
    void Open() {
        ASSERT_EQ(model.OpenDrive(media()), 0);
        messages.entries.clear();
    }

    // The row is a local passed by pointer, so the model sees it only during this call.
    bool Assign(const fs::path& package, int units = 1) {
        PackageEntry row = Row(package, units);
        return model.AssignSelectedPackage(&row, 0, nullptr);
    }

    // The plain media folder. MountMedia mounts a tmpfs at this same path, so the helpers work on
    // either.
    fs::path media() const { return dir / "media"; }

    // The write job alone, on the edits `edit` makes to a session opened on the media (it gets the
    // session and a copy of its working list).
    WriteOutcome RunJob(const std::function<void(EditSession&, MediaEntryList&)>& edit) {
        // The context's units come from the fixture's model, so the job is checked against the
        // same capacity table as the full write path.
        EditSession session;
        session.SetContext({&model.capacity(), 3, 2, false});
        MediaEntryList saved;
        // The saved list is read straight from the media's CUS.CFG. Begin then uses it both as the
        // saved list and as the starting working list.
        ReadCustomList(media(), saved, 0);
        session.Begin(saved, saved, true);
        // `working` is a copy. Changes the callback makes to it reach the session only if the
        // callback passes it back through Begin, as the hidden-addition test does.
        MediaEntryList working = session.workingList();
        edit(session, working);
        // The job folder is created before RunWriteJob is given it. The final 2 matches the custom
        // version that Package and Row use.
        fs::create_directories(dir / "job");
        Progress progress;
        return RunWriteJob({media(), dir / "job", session.workingList(), session.Committed(), 2}, progress);
    }

    // Members are built in declaration order. The model and messages references bind into harness,
    // so harness must come before them. Because dir is declared first, it is destroyed last, after
    // the harness and its model.
    TempDir dir;
    test::ModelHarness harness;
    CMediaModel& model = harness.model;
    RecordingMessages& messages = harness.messages;
};

TEST_F(MediaWriteTest, TheDemoFlashpodIsAFolderOfAnySizeWithNothingToEject) {
    // A volume far beyond a Flashpod's allocation units: only the program's own demo passes.
    harness.volume = VolumeInfo{uint64_t{1} << 40, uint64_t{1} << 39, 4096};
    // The volume reported by the harness is refused, and the only message is the
    // incompatible-format one.
    EXPECT_NE(model.OpenDrive(media()), 0);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextIncompatibleFormat});
    messages.entries.clear();

    // demoRoot must be set before the demo is prepared and opened, since both IsDemoFlashpodIn
    // calls below take this root.
    harness.demoRoot = dir / "demos";
    fs::path demo;
    ASSERT_EQ(PrepareDemoFlashpod(harness.demoRoot, 3, demo), 0);
    // `demo / ""` adds a trailing separator, and the demo must still be recognised in that form.
    ASSERT_EQ(model.OpenDrive(demo / ""), 0) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.label(), "KAVO SOUL 2" + std::string(texts::kDemoLabelSuffix));
    ASSERT_TRUE(Assign(Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT")));
    // Only one answer is given because a demo gets no eject question. The Ids check below confirms
    // that only the confirmation was asked.
    messages.answers = {true};  // OK to write

    EXPECT_EQ(harness.Write(), 0);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextConfirmWrite});
    EXPECT_TRUE(harness.ejector.requests.empty());
    EXPECT_EQ(ReadFile(demo / "ZEPH-Q/APP/DATA/P/BOOT.DAT"), "from Hello");

    // Made once: a second preparation keeps what was written to it.
    ASSERT_EQ(PrepareDemoFlashpod(harness.demoRoot, 3, demo), 0);
    EXPECT_EQ(ReadFile(demo / "ZEPH-Q/APP/DATA/P/BOOT.DAT"), "from Hello");
    // Its name alone does not make a media the demo: a copy elsewhere is checked like any other.
    fs::create_directories(dir / "copy");
    // A full recursive copy keeps the same folder name and contents, so only its location tells it
    // apart from the demo.
    fs::copy(demo, dir / "copy" / "Region 3", fs::copy_options::recursive);
    EXPECT_FALSE(IsDemoFlashpodIn(dir / "copy" / "Region 3", harness.demoRoot));
    // The root itself is not a demo either; only the prepared folder inside it is.
    EXPECT_FALSE(IsDemoFlashpodIn(harness.demoRoot, harness.demoRoot));
}

TEST_F(MediaWriteTest, WritesMarkersAndPackagesThenReReadsTheMedia) {
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    ASSERT_TRUE(Assign(Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT")));
    // Answers are consumed in order: the first answers the write confirmation, the second the
    // eject question.
    messages.answers = {true, false};  // OK to write, No to eject

    EXPECT_EQ(harness.Write(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextAskEject}));
    EXPECT_FALSE(messages.ProgressShown());
    // The DANCE marker deleted the old dance file, then the package brought the new one.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT"), "from Samba");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/BOOT.DAT"), "from Hello");
    // CUS.CFG is rewritten whole, with the header first and one line per entry in list order. The
    // old 3-unit dance line is gone, and Samba and Hello each record 1 unit.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/CUS.CFG"),
              "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
              "DANCE\tL2\tDANCE\tN2\tSamba\t1\t0\t0\t0\r\n"
              "BOOT\tL2\tBOOT\tN2\tHello\t1\t0\t0\t0\r\n");
    // Re-read: both lists hold what is on the media, nothing is pending.
    ASSERT_EQ(model.workingList().entries.size(), 2u);
    EXPECT_EQ(model.workingList().entries[1].nameOther, "Hello");
    EXPECT_EQ(model.savedList().entries[1].nameOther, "Hello");
    EXPECT_EQ(model.workingList().entries[1].editState, DEFAULT_ITEM);
    EXPECT_FALSE(model.editCommandsEnabled());
    // The temp folder is emptied after a successful write.
    EXPECT_TRUE(fs::is_empty(model.tempFolder()));
    EXPECT_FALSE(fs::exists(media() / "NIMA.IND"));
    // Both the media path and the package folder are stored in settings once the write succeeds.
    EXPECT_EQ(harness.settings.values[std::string(kSettingFpPath)], media().string());
    EXPECT_EQ(harness.settings.values[std::string(kSettingCusPath)], (dir / "packages").string());
    // The eject question was answered No, so no eject was requested.
    EXPECT_TRUE(harness.ejector.requests.empty());
}

// A media opened by a path relative to the working folder is remembered by its absolute path.
TEST_F(MediaWriteTest, TheDrivePathIsSavedAbsolute) {
    // The working folder is changed so that "media" resolves to the fixture's media folder. It is
    // restored before the setting is compared against the absolute media() path.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    ASSERT_EQ(model.OpenDrive("media"), 0);
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    messages.answers = {true, false};
    EXPECT_EQ(harness.Write(), 0);
    fs::current_path(here);
    EXPECT_EQ(harness.settings.values[std::string(kSettingFpPath)], media().string());
}

TEST_F(MediaWriteTest, HiddenAdditionIsInstalledButNotRecordedAndDeletedEntriesAreDropped) {
    // The job runs alone, without the model's confirmation, messages or re-read, so the test sees
    // exactly what the job writes.
    WriteOutcome outcome = RunJob([&](EditSession& session, MediaEntryList& working) {
        // The existing DANCE entry is marked for deletion in the copy, and Begin makes that copy
        // the session's working list before the hidden addition.
        working.entries[0].editState = DELETE_ITEM;
        session.Begin(session.savedList(), working, true);
        session.AddEntry(Package("Quiet", "ALARM", "ZEPH-Q\\APP\\DATA\\P\\ALARM.DAT"), 0, HIDE_ADD_ITEM);
    });
    EXPECT_EQ(outcome.result, WriteOutcome::Result::Written);
    // The hidden ALARM package is installed onto the media.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/ALARM.DAT"), "from Quiet");
    // Only the header is left: the deleted DANCE entry is dropped and the hidden addition is never
    // recorded.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/CUS.CFG"), "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n");
}

TEST_F(MediaWriteTest, QueuedDeletionGoesFirst) {
    // The package sets FVAR variable 3 to 2; a queued marker later in the list sets it to 1. The
    // marker is installed first, so the package's value stays.
    const std::string fvar = "ZEPH-Q\\APP\\DATA\\P\\FVAR";
    fs::path package = dir / "packages/Hello/Hello.ADD";
    // The package's member 13 holds an FCFG change list for FVAR, with the entry {3, 1, 2}.
    PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("BOOT")
        .Names("N2", "Hello")
        .CustomUnits(1)
        .Member(13, fvar, test::ChangeListImage("FCFG", {{3, 1, 2}}))
        .WriteTo(package);
    // The marker is written where the program data keeps markers, as DELAL.DAT, and carries the
    // conflicting entry {3, 1, 1}.
    PackageBuilder().TypeKeyword("ALARM").Member(13, fvar, test::ChangeListImage("FCFG", {{3, 1, 1}}))
        .WriteTo(dir / "program/COMMON/DATA2/DELAL.DAT");
    WriteOutcome outcome = RunJob([&](EditSession& session, MediaEntryList&) {
        // The package is added before the marker. If entries were installed in list order, the
        // marker's value 1 would land last and win.
        session.AddEntry(package, 0, ADD_ITEM);
        session.AddEntry(dir / "program/COMMON/DATA2/DELAL.DAT", 0, HIDE_ADD_DEL_ITEM);
    });
    EXPECT_EQ(outcome.result, WriteOutcome::Result::Written);
    EXPECT_TRUE(outcome.notices.empty());
    VarFile variables(64);
    ASSERT_EQ(variables.LoadPlain(media() / "ZEPH-Q/APP/DATA/P/FVAR"), 0);
    // Variable 3 holds 2, so the marker went first and the package's change was applied over it.
    EXPECT_EQ(variables.values()[3], 2);
}

TEST_F(MediaWriteTest, ChecksStopBeforeAnythingIsAsked) {
    struct Case {
        const char* what;
        std::string customList;          // the media's CUS.CFG; the default when empty
        std::function<void()> afterOpen;  // what changes once the media is open
        std::vector<int> messages;
    };
    const std::string header = "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n";
    // The first two lists differ from the default only in one count: 41 in the units column, then
    // 13 in the next one. Each is one past the 40 and 12 handed to WriteCapacityFile.
    std::vector<Case> cases = {
        {"one Custom Unit too many", header + "DANCE\tL2\tDance\tN2\tOld dance\t41\t0\t0\t0\r\n", [] {},
         {kTextInsufficientCustomUnits}},
        {"FP Units short", header + "DANCE\tL2\tDance\tN2\tOld dance\t3\t13\t0\t0\r\n", [] {},
         {kTextInsufficientFpUnits}},
        {"media of the other region", {},
         [&] {
             MediaContent content;
             content.regionCode = 2;
             WriteMedia(media(), content);
         },
         {kTextLanguageMismatch}},
        {"media swapped for another CUSTOM version", {},
         [&] {
             MediaContent content;
             content.customVersion = 1;
             WriteMedia(media(), content);
         },
         {kTextIncompatibleVersion}},
        {"Cancel at the confirmation", {}, [&] { messages.answers = {false}; }, {kTextConfirmWrite}},
    };
    for (const auto& c : cases) {
        MediaContent content;
        // An empty customList in a case means the default one-entry DANCE list.
        content.customList = c.customList.empty() ? header + "DANCE\tL2\tDance\tN2\tOld dance\t3\t0\t0\t0\r\n" : c.customList;
        WriteMedia(media(), content);
        Open();
        model.Undo();
        auto pending = model.workingList();
        c.afterOpen();
        // The snapshot is taken after afterOpen, so a case's own rewrite of the media is part of
        // what must stay unchanged.
        auto before = SnapshotTree(media(), true);
        EXPECT_NE(harness.Write(), 0) << c.what;
        EXPECT_EQ(messages.Ids(), c.messages) << c.what;
        EXPECT_EQ(SnapshotTree(media(), true), before) << c.what;
        EXPECT_EQ(model.workingList(), pending) << c.what;
        EXPECT_EQ(model.busy(), BusyState::Idle) << c.what;
        // Unused answers are cleared so they cannot leak into the next case.
        messages.answers.clear();
    }
}

// While the write runs on its worker thread, the owner's thread keeps its event loop: every
// attempt to change the media side or the edits is refused and changes nothing, and the media
// ends exactly as the same write leaves it without the attempts.
TEST_F(MediaWriteTest, NothingElseRunsWhileTheWriteJobRuns) {
    // The same edit is written twice, once quietly and once with interference. Both runs start
    // from a freshly prepared media and an identical pending list.
    auto writeOnce = [&](bool interfere) {
        PrepareMedia();
        Open();
        fs::path samba = Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT");
        fs::path hello = Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT");
        EXPECT_TRUE(Assign(samba));
        MediaEntryList pending = model.workingList();
        messages.answers = {true, false};
        int attempts = 0;
        CMediaModel::Observer observer;
        observer.writeFinished = [&](int result) { harness.finished = result; };
        observer.progressChanged = [&](const ProgressSnapshot&) {
            // Only the first progress callback interferes. Later callbacks return at once, so each
            // refused call is tried exactly once while the job runs.
            if (!interfere || attempts++ > 0) return;
            EXPECT_EQ(model.busy(), BusyState::Writing);
            // A valid second media is written so that a refused open cannot be blamed on bad
            // content.
            WriteMedia(dir / "other", MediaContent{});
            PackageEntry row = Row(hello);
            EXPECT_NE(model.OpenDrive(dir / "other"), 0);
            EXPECT_NE(model.OpenMedia(dir / "other"), 0);
            model.ResetMediaSide();
            EXPECT_FALSE(model.AssignSelectedPackage(&row, 0, nullptr));
            // The first child of the first tree node is the entry a user would select for removal.
            EXPECT_FALSE(model.RemoveSelectedEntry(MediaSelection::Tree(model.display().tree[0].children[0].value)));
            model.Undo();
            EXPECT_NE(model.WriteToMedia(), 0);
            EXPECT_NE(model.ScanPackageFolder(dir / "packages"), 0);
            // After all the attempts, the pending edits, the drive path and the loaded state are
            // exactly as they were before them.
            EXPECT_EQ(model.workingList(), pending);
            EXPECT_EQ(model.drivePath(), media());
            EXPECT_TRUE(model.mediaLoaded());
        };
        model.SetObserver(observer);
        int result = harness.Write();
        // This proves the interfering run really reached the callback during the job, so the test
        // cannot pass vacuously.
        EXPECT_EQ(attempts > 0, interfere);
        EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextAskEject}));
        messages.entries.clear();
        // The result is returned with a recursive snapshot of the media, so the two runs can be
        // compared file by file.
        return std::pair{result, SnapshotTree(media(), true)};
    };
    auto quiet = writeOnce(false);
    // The first write's results are removed, so the second run starts from the same media as the
    // first.
    fs::remove_all(media());
    auto disturbed = writeOnce(true);
    EXPECT_EQ(quiet.first, 0);
    EXPECT_EQ(disturbed.first, 0);
    EXPECT_EQ(disturbed.second, quiet.second);
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT"), "from Samba");
}

// Edits pending on media A can reach no other media: a refused open of B leaves Write refused,
// and B untouched.
TEST_F(MediaWriteTest, RefusedOpenOfAnotherMediaLeavesNothingToWrite) {
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    ASSERT_TRUE(model.editCommandsEnabled());
    WriteMedia(dir / "b", MediaContent{});
    auto before = SnapshotTree(dir / "b", true);
    harness.volume = VolumeInfo{1ull << 40, 1ull << 30, 4096};  // too many allocation units
    EXPECT_NE(model.OpenDrive(dir / "b"), 0);
    // The refused open of B also unloads A, which is why edit commands turn off.
    EXPECT_FALSE(model.mediaLoaded());
    EXPECT_FALSE(model.editCommandsEnabled());
    // Two Yes answers are offered, but only the format message is recorded, so no confirmation or
    // eject question was ever reached.
    messages.answers = {true, true};
    EXPECT_NE(harness.Write(), 0);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextIncompatibleFormat});
    EXPECT_EQ(SnapshotTree(dir / "b", true), before);
}

// Each notification comes once the whole state is consistent: what an observer reads in it
// agrees with itself.
TEST_F(MediaWriteTest, NotificationsSeeAConsistentState) {
    std::vector<std::string> seen;
    CMediaModel::Observer observer;
    // Each notification records the loaded state, pending edits, free units, label and busy flag
    // together, so a partly updated model would show up as a mismatched string.
    observer.changed = [&] {
        std::string state = model.mediaLoaded() ? "loaded" : "empty";
        state += model.editCommandsEnabled() ? " edits " : " clean ";
        state += model.freeUnitsText() + " [" + model.label() + "]";
        if (model.busy() != BusyState::Idle) state += " busy";
        seen.push_back(state);
    };
    observer.writeFinished = [&](int result) { harness.finished = result; };
    model.SetObserver(observer);

    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    model.Undo();
    model.ResetMediaSide();
    // 37 goes to 39 when the 3-unit DANCE entry gives way to Samba's 1 unit, and back to 37 on
    // Undo. The reset empties everything, down to 0/0 and an empty label.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded clean 37/12 [KAVO SOUL 2]", "loaded edits 39/12 [KAVO SOUL 2]",
                                              "loaded clean 37/12 [KAVO SOUL 2]", "empty clean 0/0 []"}));

    seen.clear();
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    messages.answers = {true, false};
    ASSERT_EQ(harness.Write(), 0);
    // Busy appears only in the notification sent while writing. Both notifications after the write
    // read clean and 39, because the re-read media now holds Samba's 1 unit.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded clean 37/12 [KAVO SOUL 2]", "loaded edits 39/12 [KAVO SOUL 2]",
                                              "loaded edits 39/12 [KAVO SOUL 2] busy",
                                              "loaded clean 39/12 [KAVO SOUL 2]", "loaded clean 39/12 [KAVO SOUL 2]"}));
}

TEST_F(MediaWriteTest, CancelledBeforeTheMediaIsTouched) {
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    auto pending = model.workingList();
    auto before = SnapshotTree(media(), true);
    CMediaModel::Observer observer;
    observer.writeFinished = [&](int result) { harness.finished = result; };
    // Cancelling as soon as the state turns Writing stops the job before it touches the media.
    observer.busyChanged = [&](BusyState state) {
        if (state == BusyState::Writing) model.CancelWrite();
    };
    model.SetObserver(observer);
    messages.answers = {true};
    EXPECT_NE(harness.Write(), 0);
    // A cancelled write adds no error message after the confirmation.
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextConfirmWrite});
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_EQ(model.workingList(), pending);
    EXPECT_TRUE(model.editCommandsEnabled());
}

// A window closed while its write runs: the job ends on its own, and nothing of it reaches the
// model that is gone (the runner outlives the model and waits for the job).
TEST_F(MediaWriteTest, ModelGoneWhileItsJobRuns) {
    auto second = std::make_unique<test::ModelHarness>();
    // The second harness takes the fixture model's capacity and temp folder, because it has no
    // program data setup of its own.
    second->model.Configure(3, 3, model.capacity());
    second->model.SetTempFolder(model.tempFolder());
    ASSERT_EQ(second->model.OpenDrive(media()), 0);
    PackageEntry row = Row(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT"));
    ASSERT_TRUE(second->model.AssignSelectedPackage(&row, 0, nullptr));
    second->messages.answers = {true};
    // WriteToMedia returns 0 here, and the harness is destroyed right after, while the job may
    // still be running.
    ASSERT_EQ(second->model.WriteToMedia(), 0);
    second.reset();
    // The write itself ran to its end.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT"), "from Samba");
}

TEST_F(MediaWriteTest, WriteProtectedMediaStopsAtTheProbe) {
    auto mount = MountMedia("4m");
    TW_REQUIRE_TMPFS(*mount);
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    // The mount is made read-only only after the open and assign, so those succeed and only the
    // write meets the protection.
    ASSERT_TRUE(mount->Remount(true));
    messages.answers = {true};
    EXPECT_NE(harness.Write(), 0);
    // Write access is restored straight after the write, before any message or state check.
    ASSERT_TRUE(mount->Remount(false));
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextWriteProtected}));
    // The write stops before any progress is shown.
    for (const auto& entry : messages.entries) EXPECT_NE(entry.kind, RecordingMessages::Kind::ProgressShown);
    EXPECT_TRUE(model.editCommandsEnabled());
}

TEST_F(MediaWriteTest, PackageThatCannotBeInstalledStopsTheWholeWrite) {
    Open();
    ASSERT_TRUE(Assign(Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT")));
    fs::path samba = Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT");
    ASSERT_TRUE(Assign(samba));
    // The Samba package file is deleted after it was assigned, so the write finds it missing.
    // Hello comes first in the list, yet it is not installed either.
    fs::remove(samba);
    auto before = SnapshotTree(media(), true);
    auto pending = model.workingList();
    messages.answers = {true};
    EXPECT_NE(harness.Write(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextInvalidCustomData}));
    EXPECT_FALSE(messages.ProgressShown());
    // Neither the marker's deletion nor the first package reached the media.
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_EQ(model.workingList(), pending);
    EXPECT_TRUE(model.editCommandsEnabled());
    EXPECT_EQ(model.busy(), BusyState::Idle);
}

TEST_F(MediaWriteTest, FullMediaIsLeftAsItWas) {
    auto mount = MountMedia("4m");
    TW_REQUIRE_TMPFS(*mount);
    Open();
    fs::path big = dir / "packages/Big/Big.ADD";
    // The package holds a small A.DAT and a 5 << 20 = 5,242,880 byte Z.DAT, which cannot fit on
    // the 4 MiB tmpfs.
    PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("BOOT")
        .Names("N2", "Big")
        .CustomUnits(1)
        .Member(1, "ZEPH-Q\\APP\\DATA\\P\\A.DAT", "small")
        .Member(1, "ZEPH-Q\\APP\\DATA\\P\\Z.DAT", std::string(5 << 20, 'z'))
        .WriteTo(big);
    ASSERT_TRUE(Assign(big));
    auto before = SnapshotTree(media(), true);
    messages.answers = {true};
    EXPECT_NE(harness.Write(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextInsufficientMemory}));
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_TRUE(model.editCommandsEnabled());
    // Counted before the media was touched: the 5 MiB file does not fit the 4 MiB media.
    EXPECT_GT(model.bytesShort(), 1u << 20);
    // The staging tree stays for the next write; the engine's other work folders are gone.
    EXPECT_EQ(NamesIn(model.tempFolder()), std::vector<std::string>{"FP"});
    // The large file remains staged under FP in the temp folder.
    EXPECT_TRUE(FileExists(model.tempFolder() / "FP/ZEPH-Q/APP/DATA/P/Z.DAT"));
}

TEST_F(MediaWriteTest, EjectAfterTheWrite) {
    struct Case {
        EjectOutcome outcome;
        std::vector<int> messages;
        bool loadedAfter;
    };
    const Case cases[] = {
        {EjectOutcome::Released, {kTextConfirmWrite, kTextAskEject, kTextEjected}, false},
        {EjectOutcome::InUse, {kTextConfirmWrite, kTextAskEject, kTextCouldNotEject}, true},
        {EjectOutcome::Failed, {kTextConfirmWrite, kTextAskEject, kTextCouldNotEject}, true},
    };
    for (const Case& c : cases) {
        Open();
        ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
        // Per-iteration reset: each case sets its own eject outcome and starts from an empty list
        // of eject requests.
        harness.ejector.outcome = c.outcome;
        harness.ejector.requests.clear();
        std::vector<BusyState> states;
        CMediaModel::Observer observer;
        observer.writeFinished = [&](int result) { harness.finished = result; };
        observer.busyChanged = [&](BusyState state) { states.push_back(state); };
        model.SetObserver(observer);
        messages.answers = {true, true};
        EXPECT_EQ(harness.Write(), 0);
        // The ejector is asked once, with the media path as a string, whatever outcome it then
        // reports.
        EXPECT_EQ(harness.ejector.requests, std::vector<std::string>{media().string()});
        EXPECT_EQ(messages.Ids(), c.messages);
        // Only a released media is unloaded. Its working list is emptied with it, while InUse and
        // Failed leave the media loaded.
        EXPECT_EQ(model.mediaLoaded(), c.loadedAfter);
        EXPECT_EQ(model.workingList().entries.empty(), !c.loadedAfter);
        // The write's busy phase ends, going back to Idle, before the eject starts its own
        // Ejecting phase.
        EXPECT_EQ(states, (std::vector<BusyState>{BusyState::Writing, BusyState::Idle, BusyState::Ejecting,
                                                  BusyState::Idle}));
    }
}

}  // namespace
}  // namespace tw
