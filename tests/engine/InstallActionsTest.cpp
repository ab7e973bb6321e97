// The member actions that copy files, list deletions or do nothing, and the runs that must not
// act at all.

#include <gtest/gtest.h>

#include "InstallTestFixture.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallActions = InstallTest;
using Strings = std::vector<std::string>;

TEST_F(InstallActions, CopiesAreStagedAndNothingElseHappens) {
    // A staged folder that exists already is used whatever its letter case, and a read-only
    // staged file is replaced.
    WriteFile(staging() / "zeph-q/app/OLD.DAT", "old");
    SetReadOnly(staging() / "zeph-q/app/OLD.DAT", true);
    // Media snapshot taken before the run, compared afterwards to show that copies touch only the
    // staging folder.
    const auto media = SnapshotTree(this->media());
    // Only the two members numbered 1 are staged. The members numbered 0, 3, 7, 12, 16 and -2
    // stage nothing, list no deletion and raise no message.
    ASSERT_EQ(Install(PackageBuilder()
                          .TypeKeyword("DANCE")
                          .Member(1, "ZEPH-Q\\APP\\DATA\\DANCE\\D1.DAT", "dance")
                          .Member(1, "ZEPH-Q\\APP\\OLD.DAT", "new")
                          .Member(3, "ZEPH-Q\\THREE.DAT", "3")
                          .Member(7, "ZEPH-Q\\SEVEN.DAT", "7")
                          .Member(12, "ZEPH-Q\\TWELVE.DAT", "12")
                          .Member(0, "ZEPH-Q\\ZERO.DAT", "0")
                          .Member(16, "ZEPH-Q\\SIXTEEN.DAT", "16")
                          .Member(-2, "ZEPH-Q\\NEGATIVE.DAT", "-2")),
              0);
    // Staged paths reuse the existing lower-case zeph-q/app folders and take the package's
    // spelling below them, and OLD.DAT holds the new bytes despite being read-only.
    EXPECT_EQ(SnapshotTree(staging()), (std::map<std::string, std::string>{
                                           {"zeph-q/app/DATA/DANCE/D1.DAT", "dance"},
                                           {"zeph-q/app/OLD.DAT", "new"},
                                       }));
    EXPECT_EQ(SnapshotTree(this->media()), media);
    EXPECT_TRUE(engine.MediaDeletions().empty());
    EXPECT_TRUE(messages.entries.empty());
    // With no archive merged, finishing the archives succeeds with nothing to do.
    EXPECT_EQ(engine.FinishArchives(), 0);
}

TEST_F(InstallActions, GameModeRenamingOfCopiesAndDeletions) {
    // Media files that the renamed deletions can name; only a deletion whose renamed path is
    // present gets listed.
    WriteFile(media() / "ZEPH-Q/APP/GAME/STTFF1/STTFF1.DAT", "");
    WriteFile(media() / "ZEPH-Q/APP/GAME/STTFF0/STTFF0.DAT", "");
    WriteFile(media() / "ZEPH-Q/APP/GAME/OLD_DICDAT_C.DAT", "");
    WriteFile(media() / "ZEPH-Q/APP/GAME/EOBJ_B_EOBJ_B.DAT", "");
    const PackageBuilder package = PackageBuilder()
                                       .TypeKeyword("PLAYMODE1")
                                       .Member(4, "ZEPH-Q\\APP\\GAME\\STTFF0\\STTFF0_STTFF0.DAT", "s")
                                       .Member(5, "ZEPH-Q\\APP\\GAME\\DICDAT_A.DAT", "d")
                                       .Member(6, "ZEPH-Q\\APP\\GAME\\EOBJ_A.DAT", "e")
                                       .Member(9, "ZEPH-Q\\APP\\GAME\\STTFF0\\STTFF0.DAT", "")
                                       .Member(10, "ZEPH-Q\\APP\\GAME\\OLD_DICDAT_A.DAT", "")
                                       .Member(11, "ZEPH-Q\\APP\\GAME\\EOBJ_A_EOBJ_A.DAT", "");
    struct Case {
        const char* slot;
        std::map<std::string, std::string> staged;
        Strings deletions;
    };
    // Renaming touches only file names. In PLAYMODE2 the STTFF deletion becomes STTFF0\STTFF1.DAT,
    // which the media lacks because its STTFF1.DAT sits in folder STTFF1, so only EOBJ_B_EOBJ_B is
    // listed. PLAYMODE3 likewise keeps only OLD_DICDAT_C.
    const Case cases[] = {
        {"PLAYMODE1",
         {{"ZEPH-Q/APP/GAME/STTFF0/STTFF0_STTFF0.DAT", "s"},
          {"ZEPH-Q/APP/GAME/DICDAT_A.DAT", "d"},
          {"ZEPH-Q/APP/GAME/EOBJ_A.DAT", "e"}},
         // Only files the media holds are listed.
         {"ZEPH-Q\\APP\\GAME\\STTFF0\\STTFF0.DAT"}},
        // The folder keeps its name; the file name is renamed.
        {"PLAYMODE2",
         {{"ZEPH-Q/APP/GAME/STTFF0/STTFF1_STTFF1.DAT", "s"},
          {"ZEPH-Q/APP/GAME/DICDAT_B.DAT", "d"},
          {"ZEPH-Q/APP/GAME/EOBJ_B.DAT", "e"}},
         {"ZEPH-Q\\APP\\GAME\\EOBJ_B_EOBJ_B.DAT"}},
        {"PLAYMODE3",
         {{"ZEPH-Q/APP/GAME/STTFF0/STTFF2_STTFF2.DAT", "s"},
          {"ZEPH-Q/APP/GAME/DICDAT_C.DAT", "d"},
          {"ZEPH-Q/APP/GAME/EOBJ_C.DAT", "e"}},
         {"ZEPH-Q\\APP\\GAME\\OLD_DICDAT_C.DAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        fs::remove_all(work());
        // A fresh engine and an emptied work folder for each slot, so staged files from one slot
        // never appear in the next.
        CustomDataPackage fresh;
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        ASSERT_EQ(fresh.Extract(WritePackage(package), c.slot, 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        EXPECT_EQ(SnapshotTree(staging()), c.staged);
        EXPECT_EQ(fresh.MediaDeletions(), c.deletions);
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallActions, RenamingWithoutGameModeIsReportedAndUsesThePath) {
    WriteFile(media() / "ZEPH-Q/STTFF0.DAT", "");
    // Under DANCE the two members that need renaming are each reported once as invalid custom
    // data, yet both still act on the path as given.
    ASSERT_EQ(Install(PackageBuilder()
                          .TypeKeyword("DANCE")
                          .Member(4, "ZEPH-Q\\STTFF0_X.DAT", "x")
                          .Member(1, "ZEPH-Q\\PLAIN.DAT", "p")
                          .Member(9, "ZEPH-Q\\STTFF0.DAT", "")),
              0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{kTextInvalidCustomData, kTextInvalidCustomData}));
    EXPECT_EQ(ReadFile(staging() / "ZEPH-Q/STTFF0_X.DAT"), "x");
    EXPECT_EQ(engine.MediaDeletions(), Strings{"ZEPH-Q\\STTFF0.DAT"});
}

TEST_F(InstallActions, DeletionsAreListedOnceAndLeaveTheMediaAlone) {
    WriteFile(media() / "ZEPH-Q/APP/A.DAT", "a");
    WriteFile(media() / "ZEPH-Q/APP/B.DAT", "b");
    fs::create_directories(media() / "ZEPH-Q/APP/FOLDER");
    const auto before = SnapshotTree(media());
    // Deletions are listed in each member's own spelling. A missing file and a folder are not
    // listed.
    ASSERT_EQ(Install(PackageBuilder()
                          .Member(8, "ZEPH-Q\\APP\\B.DAT", "")
                          .Member(8, "zeph-q/app/a.dat", "")
                          .Member(8, "ZEPH-Q\\APP\\MISSING.DAT", "")
                          .Member(8, "ZEPH-Q\\APP\\FOLDER", "")),
              0);
    // The same two files named again, with A.DAT in another case and with other separators, add no
    // duplicate entries.
    ASSERT_EQ(Install(PackageBuilder().Member(8, "ZEPH-Q\\APP\\A.DAT", "").Member(8, "ZEPH-Q\\APP\\B.DAT", "")), 0);
    EXPECT_EQ(engine.MediaDeletions(), (Strings{"ZEPH-Q\\APP\\B.DAT", "zeph-q/app/a.dat"}));
    EXPECT_EQ(SnapshotTree(media()), before);
    EXPECT_TRUE(fs::is_directory(media() / "ZEPH-Q/APP/FOLDER"));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallActions, ListedDeletionsCountAsAbsent) {
    MediaArchive("LED.ODA", {{"l", "L"}});
    WriteFile(VarPathBelow(media(), "FVAR"), PlainVarImage("FVAR", VarValues(64, 5, 5)));
    // Once both are listed for deletion, later packages treat LED.ODA and FVAR as absent.
    ASSERT_EQ(Install(PackageBuilder().Member(8, kLedMember, "").Member(8, kFvarMember, "")), 0);
    // The FVAR working copy starts from zeros, as it would after deleting the media's.
    ASSERT_EQ(Install(PackageBuilder().Member(13, kFvarMember, ChangeListImage("FCFG", {{2, 1, 9}}))), 0);
    // The change lands on 64 zero values, not on the values held in the media's FVAR file.
    EXPECT_EQ(ReadFile(StagedVar("FVAR")), PlainVarImage("FVAR", [] { auto v = VarValues(64); v[2] = 9; return v; }()));
    EXPECT_FALSE(engine.HasWorkingCopy(MediaFile::Fvar));
    // LED.ODA can no longer be merged into.
    EXPECT_EQ(Install(PackageBuilder().Member(2, kLedMember, MakeOdaArchive({{"x", "X"}}))), -1);
    // One message across all three runs: the missing-files message from the LED.ODA merge.
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextNecessaryFilesMissing});
}

TEST_F(InstallActions, NothingIsCarriedOutAfterAFailedExtract) {
    // A first successful install, after which the staging folder is emptied, so any file found
    // later must come from a failed run.
    ASSERT_EQ(Install(PackageBuilder().Member(1, "ZEPH-Q\\A.DAT", "a")), 0);
    fs::remove_all(staging());
    fs::create_directories(staging());
    // A member file that cannot be written stops the extraction after the members before it.
    WriteFile(work() / "CUS/BLOCK", "a file where a folder must go");

    struct Case {
        const char* what;
        fs::path package;
    };
    const Case cases[] = {
        {"no path", fs::path()},
        {"missing file", dir / "packages/NONE.ADD"},
        {"not a package", [&] {
             WriteFile(dir / "packages/TEXT.ADD", "just text");
             return dir / "packages/TEXT.ADD";
         }()},
        {"refused member path", WritePackage(PackageBuilder().Member(1, "ZEPH-Q\\B.DAT", "b").Member(1, "..\\C.DAT", "c"))},
        {"member that cannot be written",
         WritePackage(PackageBuilder().Member(1, "ZEPH-Q\\B.DAT", "b").Member(1, "BLOCK\\C.DAT", "c"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After any failed Extract, RunActions has nothing queued: it returns 0 and stages
        // nothing, not even the members before the failing one.
        EXPECT_NE(engine.Extract(c.package, "", 1, 0), 0);
        EXPECT_EQ(engine.RunActions(), 0);
        EXPECT_TRUE(SnapshotTree(staging()).empty());
    }
}

TEST_F(InstallActions, FailuresToWriteTheWorkFoldersStopTheRun) {
    // A file where the staged file's folder must go.
    WriteFile(staging() / "ZEPH-Q", "in the way");
    // The first member cannot be staged, so the run returns -1 with a single message, and B.DAT
    // after it is never written.
    EXPECT_EQ(Install(PackageBuilder().Member(1, "ZEPH-Q\\A.DAT", "a").Member(1, "B.DAT", "b")), -1);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(fs::exists(staging() / "B.DAT"));
}

TEST_F(InstallActions, RefusedPathsAndMissingRoots) {
    // A parent reference, a drive, a rooted path and an empty path are each refused with one
    // invalid-data message.
    for (const char* path : {"..\\MEDIA.ODA", "C:\\MEDIA.ODA", "\\ROOT.ODA", ""}) {
        SCOPED_TRACE(path);
        messages.entries.clear();
        EXPECT_EQ(engine.MakeWorkingCopy(path), -1);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
    }

    // Without its roots the engine does nothing at all.
    const fs::path package = WritePackage(PackageBuilder().Member(1, "A.DAT", "a"));
    // noMedia has work folders but no media root; noFolders has a work root but no prepared
    // folders. RunActions returns -1 for both, and FinishArchives does too for the second.
    CustomDataPackage noMedia;
    noMedia.PrepareWorkFolders(dir / "other");
    ASSERT_EQ(noMedia.Extract(package, "", 1, 0), 0);
    EXPECT_EQ(noMedia.RunActions(), -1);
    CustomDataPackage noFolders;
    noFolders.workRoot = dir / "other";
    noFolders.mediaRoot = media();
    ASSERT_EQ(noFolders.Extract(package, "", 1, 0), 0);
    EXPECT_EQ(noFolders.RunActions(), -1);
    EXPECT_EQ(noFolders.FinishArchives(), -1);
    // Nothing is created under the other work root.
    EXPECT_TRUE(SnapshotTree(dir / "other/FP").empty());
}

TEST_F(InstallActions, PrepareWorkFoldersMakesEveryFolder) {
    CustomDataPackage fresh;
    fresh.PrepareWorkFolders(dir / "a/b/work");
    EXPECT_EQ(fresh.workRoot, dir / "a/b/work");
    // Parent folders of the work root are created too, along with one folder for each name.
    for (const char* name : {"FP", "CUS", "SND", "MTN", "LED", "DYN", "HDYN", "VAR", "ODA"})
        EXPECT_TRUE(fs::is_directory(dir / "a/b/work" / name)) << name;
    EXPECT_EQ(fresh.workFolders().fp, dir / "a/b/work/FP");
    EXPECT_EQ(fresh.workFolders().oda, dir / "a/b/work/ODA");
}

}  // namespace
}  // namespace tw::test
