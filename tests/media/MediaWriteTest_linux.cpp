// The whole write on a real small file system.

#include <gtest/gtest.h>

#include <QSettings>
#include <map>

#include "engine/VarFile.h"
#include "media/CustomList.h"
#include "media/MediaModel.h"
#include "platform/Messages.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "platform/qt/Eject.h"
#include "platform/qt/Settings.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw {
namespace {

using test::MediaContent;
using test::PackageBuilder;
using test::ReadFile;
using test::SnapshotTree;
using test::TempDir;
using test::TmpfsMount;
using test::WriteCapacityFile;
using test::WriteFile;
using test::WriteMedia;

class FakeEjector : public CVolumeEjector {
public:
    bool EjectMedia(const std::string& drivePath) override {
        requests.push_back(drivePath);
        return released;
    }
    std::vector<std::string> requests;
    bool released = true;
};

class MediaWriteTest : public ::testing::Test {
protected:
    MediaWriteTest() : mount(dir / "media", "4m") {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((dir / "user").string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QString::fromStdString((dir / "system").string()));
        WriteCapacityFile(dir / "program", 2, 40, 12, 5);
        SetProgramDataFolder(dir / "program");
        // Deletion markers: DANCE's removes the dance file, BOOT's the boot file.
        Marker("DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT").WriteTo(dir / "program/COMMON/DATA2/DELDA.DAT");
        Marker("BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT").WriteTo(dir / "program/COMMON/DATA2/DELBG.DAT");
        LoadCapacityTable(ProgramDataFolder(), model.capacity);
        model.programRegion = 3;
        model.ejector = &ejector;
        model.customDataFolder = dir / "packages";
        if (!mount.mounted()) return;
        MediaContent content;
        content.customList += "DANCE\tL2\tDance\tN2\tOld dance\t3\t0\t0\t0\r\n";
        WriteMedia(media(), content);
        WriteFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT", "old dance");
        fs::create_directories(dir / "tmp");
        model.PrepareTempFolder(dir / "tmp");
    }
    ~MediaWriteTest() override { SetProgramDataFolder({}); }

    static PackageBuilder Marker(std::string_view type, std::string_view deletes) {
        PackageBuilder marker;
        marker.TypeKeyword(type).Member(8, deletes, "");
        return marker;
    }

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

    PackageEntry Row(const fs::path& path, int16_t units = 1) {
        PackageEntry row;
        row.filePath = path;
        row.customUnits = units;
        row.customVersion = 2;
        return row;
    }

    void Open() {
        ASSERT_EQ(model.OpenDrive(media()), 0);
        messages.entries.clear();
    }

    bool Assign(const fs::path& package, int units = 1) {
        PackageEntry row = Row(package, units);
        return model.AssignSelectedPackage(&row, 0, nullptr);
    }

    fs::path media() const { return dir / "media"; }

    TempDir dir;
    TmpfsMount mount;
    CMediaModel model;
    FakeEjector ejector;
    RecordingMessages messages;
    ScopedMessages scope{messages};
};

TEST_F(MediaWriteTest, WritesMarkersAndPackagesThenReReadsTheMedia) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    ASSERT_TRUE(Assign(Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT")));
    messages.answers = {true, false};  // OK to write, No to eject

    EXPECT_EQ(model.WriteToMedia(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextAskEject}));
    EXPECT_FALSE(messages.ProgressShown());
    // The DANCE marker deleted the old dance file, then the package brought the new one.
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/DANCE.DAT"), "from Samba");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/BOOT.DAT"), "from Hello");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/CUS.CFG"),
              "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
              "DANCE\tL2\tDANCE\tN2\tSamba\t1\t0\t0\t0\r\n"
              "BOOT\tL2\tBOOT\tN2\tHello\t1\t0\t0\t0\r\n");
    // Re-read: both lists hold what is on the media, nothing is pending.
    ASSERT_EQ(model.workingList.entries.size(), 2u);
    EXPECT_EQ(model.workingList.entries[1].nameOther, "Hello");
    EXPECT_EQ(model.savedList.entries[1].nameOther, "Hello");
    EXPECT_EQ(model.workingList.entries[1].editState, DEFAULT_ITEM);
    EXPECT_FALSE(model.editCommandsEnabled);
    EXPECT_TRUE(fs::is_empty(model.tempFolder));
    EXPECT_FALSE(fs::exists(media() / "NIMA.IND"));
    std::string fp, cus;
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingFpPath, fp), 0);
    EXPECT_EQ(fp, media().string());
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, cus), 0);
    EXPECT_EQ(cus, (dir / "packages").string());
    EXPECT_TRUE(ejector.requests.empty());
}

TEST_F(MediaWriteTest, HiddenAdditionIsInstalledButNotRecordedAndDeletedEntriesAreDropped) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    model.AddEntry(Package("Quiet", "ALARM", "ZEPH-Q\\APP\\DATA\\P\\ALARM.DAT"), 0, HIDE_ADD_ITEM);
    model.workingList.entries[0].editState = DELETE_ITEM;
    model.RefreshLists(true);
    messages.answers = {true, false};
    EXPECT_EQ(model.WriteToMedia(), 0);
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/ALARM.DAT"), "from Quiet");
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/DATA/P/CUS.CFG"), "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n");
}

TEST_F(MediaWriteTest, QueuedDeletionGoesFirst) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    // The package sets FVAR variable 3 to 2; a queued marker later in the list sets it to 1. The
    // marker is installed first, so the package's value stays.
    const std::string fvar = "ZEPH-Q\\APP\\DATA\\P\\FVAR";
    fs::path package = dir / "packages/Hello/Hello.ADD";
    PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("BOOT")
        .Names("N2", "Hello")
        .CustomUnits(1)
        .Member(13, fvar, test::ChangeListImage("FCFG", {{3, 1, 2}}))
        .WriteTo(package);
    PackageBuilder().TypeKeyword("ALARM").Member(13, fvar, test::ChangeListImage("FCFG", {{3, 1, 1}}))
        .WriteTo(dir / "program/COMMON/DATA2/DELAL.DAT");
    ASSERT_TRUE(Assign(package));
    model.AddEntry(dir / "program/COMMON/DATA2/DELAL.DAT", 0, HIDE_ADD_DEL_ITEM);
    model.RefreshLists(true);
    messages.answers = {true, false};
    EXPECT_EQ(model.WriteToMedia(), 0);
    VarFile variables(64);
    ASSERT_EQ(variables.LoadPlain(media() / "ZEPH-Q/APP/DATA/P/FVAR"), 0);
    EXPECT_EQ(variables.values()[3], 2);
}

TEST_F(MediaWriteTest, ChecksStopBeforeAnythingIsAsked) {
    TW_REQUIRE_TMPFS(mount);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int> messages;
    };
    std::vector<Case> cases = {
        {"one Custom Unit too many", [&] { model.freeCustomUnits = -1; }, {kTextInsufficientCustomUnits}},
        {"FP Units short", [&] { model.freeFpUnits = -1; }, {kTextInsufficientFpUnits}},
        {"media of the other region",
         [&] {
             MediaContent content;
             content.regionCode = 2;
             WriteMedia(media(), content);
         },
         {kTextLanguageMismatch}},
        {"media swapped for another CUSTOM version",
         [&] {
             WriteCapacityFile(dir / "program", 1, 30, 0, 5);
             MediaContent content;
             content.customVersion = 1;
             WriteMedia(media(), content);
         },
         {kTextIncompatibleVersion}},
        {"Cancel at the confirmation", [&] { messages.answers = {false}; }, {kTextConfirmWrite}},
    };
    for (const auto& c : cases) {
        MediaContent content;
        content.customList += "DANCE\tL2\tDance\tN2\tOld dance\t3\t0\t0\t0\r\n";
        WriteMedia(media(), content);
        Open();
        ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
        auto before = SnapshotTree(media(), true);
        auto pending = model.workingList;
        c.arrange();
        before = SnapshotTree(media(), true);
        EXPECT_NE(model.WriteToMedia(), 0) << c.what;
        EXPECT_EQ(messages.Ids(), c.messages) << c.what;
        EXPECT_EQ(SnapshotTree(media(), true), before) << c.what;
        EXPECT_EQ(model.workingList, pending) << c.what;
        EXPECT_TRUE(model.editCommandsEnabled) << c.what;
        messages.answers.clear();
    }
}

TEST_F(MediaWriteTest, NoSecondWriteOrEditWhileOneRuns) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    fs::path samba = Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT");
    ASSERT_TRUE(Assign(samba));
    auto pending = model.workingList;
    model.writing = true;
    EXPECT_NE(model.WriteToMedia(), 0);
    PackageEntry row = Row(samba);
    EXPECT_FALSE(model.AssignSelectedPackage(&row, 0, nullptr));
    model.RemoveSelectedEntry(MediaSelection::Tree(model.display.tree[0].children[0].value));
    model.Undo();
    EXPECT_EQ(model.workingList, pending);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MediaWriteTest, WriteProtectedMediaStopsAtTheProbe) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
    ASSERT_TRUE(mount.Remount(true));
    messages.answers = {true};
    EXPECT_NE(model.WriteToMedia(), 0);
    ASSERT_TRUE(mount.Remount(false));
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextWriteProtected}));
    for (const auto& entry : messages.entries) EXPECT_NE(entry.kind, RecordingMessages::Kind::ProgressShown);
    EXPECT_TRUE(model.editCommandsEnabled);
}

TEST_F(MediaWriteTest, PackageThatCannotBeInstalledStopsTheWholeWrite) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    ASSERT_TRUE(Assign(Package("Hello", "BOOT", "ZEPH-Q\\APP\\DATA\\P\\BOOT.DAT")));
    fs::path samba = Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT");
    ASSERT_TRUE(Assign(samba));
    fs::remove(samba);
    auto before = SnapshotTree(media(), true);
    auto pending = model.workingList;
    messages.answers = {true};
    EXPECT_NE(model.WriteToMedia(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextInvalidCustomData}));
    EXPECT_FALSE(messages.ProgressShown());
    // Neither the marker's deletion nor the first package reached the media.
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_EQ(model.workingList, pending);
    EXPECT_TRUE(model.editCommandsEnabled);
    EXPECT_FALSE(model.writing);
}

TEST_F(MediaWriteTest, FullMediaIsLeftAsItWas) {
    TW_REQUIRE_TMPFS(mount);
    Open();
    fs::path big = dir / "packages/Big/Big.ADD";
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
    EXPECT_NE(model.WriteToMedia(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextInsufficientMemory}));
    EXPECT_EQ(SnapshotTree(media(), true), before);
    EXPECT_TRUE(model.editCommandsEnabled);
}

TEST_F(MediaWriteTest, EjectAfterTheWrite) {
    TW_REQUIRE_TMPFS(mount);
    for (bool released : {true, false}) {
        Open();
        ASSERT_TRUE(Assign(Package("Samba", "DANCE", "ZEPH-Q\\APP\\DATA\\P\\DANCE.DAT")));
        ejector.released = released;
        ejector.requests.clear();
        messages.answers = {true, true};
        EXPECT_EQ(model.WriteToMedia(), 0);
        EXPECT_EQ(ejector.requests, std::vector<std::string>{media().string()});
        if (released) {
            EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextAskEject, kTextEjected}));
            EXPECT_FALSE(model.mediaLoaded);
            EXPECT_TRUE(model.workingList.entries.empty());
        } else {
            EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextConfirmWrite, kTextAskEject, kTextCouldNotEject}));
            EXPECT_TRUE(model.mediaLoaded);
        }
    }
}

}  // namespace
}  // namespace tw
