// Game packages and their deletion markers placed in the three game slots.

#include <gtest/gtest.h>

#include "InstallTestFixture.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallGameMode = InstallTest;

// Installs one package built for slot 1 once per slot, from PLAYMODE1 to PLAYMODE3, and checks
// that its audio member, its STTFF file and its RVAR change list each land in that slot's own
// place.
TEST_F(InstallGameMode, PackageBuiltForSlotOneGoesToEachSlot) {
    // Index 0 belongs to no slot, so index s holds slot s's own voice entry, which is the entry
    // audio[slot] picks below.
    const std::vector<ArchiveMember> mediaAudio = {
        {"intro.wav", "I"}, {"game1\\voice_dx1.wav", "A1"}, {"game2\\voice_dx2.wav", "A2"}, {"game3\\voice_dx3.wav", "A3"}};
    MediaArchive("AUDIO.ODA", mediaAudio);
    const std::vector<int32_t> rvar = VarValues(32, 100, 1);
    WriteFile(VarPathBelow(media(), "RVAR"), ScrambledVarImage("RVAR", rvar));
    const PackageBuilder package = PackageBuilder()
                                       .TypeKeyword("PLAYMODE1")
                                       .Member(2, kAudioMember, MakeOdaArchive({{"GAME1\\Voice_DX0.wav", "N"}}))
                                       .Member(4, "ZEPH-Q\\APP\\GAME\\STTFF0.DAT", "s")
                                       .Member(15, kRvarMember, ChangeListImage("RCFG", {{1, 1, 7}, {2, 1, 8}}));
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        // Each slot starts from an empty work folder and a new engine, so nothing staged for an
        // earlier slot is compared again.
        fs::remove_all(work());
        CustomDataPackage fresh;
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        ASSERT_EQ(fresh.Extract(WritePackage(package), "PLAYMODE" + std::to_string(slot), 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        ASSERT_EQ(fresh.FinishArchives(), 0);

        // The member replaces the slot's own, named in lower case.
        std::vector<ArchiveMember> audio = mediaAudio;
        audio[static_cast<std::size_t>(slot)].data = "N";
        EXPECT_EQ(ReadInflated(StagedArchive("AUDIO.ODA")), MakeOdaArchive(audio));
        // The slot-1 file STTFF0.DAT is renamed by slot: STTFF1.DAT for slot 2 and STTFF2.DAT for
        // slot 3.
        EXPECT_EQ(ReadFile(staging() / ("ZEPH-Q/APP/GAME/STTFF" + std::to_string(slot - 1) + ".DAT")), "s");
        // Variable 1 of slot 1 is variable 5 of slot 2 and 9 of slot 3.
        std::vector<int32_t> expected = rvar;
        // Change {1,1,7} moves by four indices per slot, while {2,1,8} lands on index 2 in every
        // slot, so index 2 is set outside the choice.
        expected[slot == 1 ? 1 : slot == 2 ? 5 : 9] = 7;
        expected[2] = 8;
        EXPECT_EQ(ReadFile(StagedVar("RVAR")), ScrambledVarImage("RVAR", expected));
    }
    EXPECT_TRUE(messages.entries.empty());
}

// Installs a PLAYMODE1 package into slot 2 whose audio member name, 6 + 122 = 128 bytes, fills its
// field; the engine must reject the package rather than write the slot-1 entry.
TEST_F(InstallGameMode, MemberNameThatCannotTakeItsSlotsNameMakesThePackageInvalid) {
    // A name that fills its whole field has no room for its NUL byte and cannot be renamed. Such a
    // member of a package in slot 2 once overwrote the slot-1 resource.
    const std::string slot1 = "game1\\" + std::string(122, 'v');
    std::string brought = MakeOdaArchive({{"placeholder", "N"}});
    // replace swaps exactly the 128 bytes of the entry's name field for the 128-character name, so
    // no NUL is left in the field.
    brought.replace(OdaEntryAt(0) + kOdaEntryNameAt, 128, slot1);
    std::string mediaAudio = MakeOdaArchive({{"placeholder", "A1"}});
    mediaAudio.replace(OdaEntryAt(0) + kOdaEntryNameAt, 128, slot1);
    WriteFile(ArchivePathBelow(media(), "AUDIO.ODA"), mediaAudio);
    const PackageBuilder package = PackageBuilder()
                                       .TypeKeyword("PLAYMODE1")
                                       .Member(2, kAudioMember, brought)
                                       .Member(1, "ZEPH-Q\\AFTER.DAT", "after");
    EXPECT_EQ(Install(package, "PLAYMODE2"), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
    // The working copy still equals the media archive byte for byte, so the slot-1 entry was not
    // touched.
    EXPECT_EQ(ReadFile(work() / "SND/AUDIO.ODA"), mediaAudio);
    // The later AFTER.DAT member is not staged either, because the failure stops the whole
    // package.
    EXPECT_TRUE(SnapshotTree(staging()).empty());
}

// A slot-1 deletion marker installed into slot 2 queues deletion of slot 2's STTFF1.DAT and clears
// RVAR index 5, slot 2's counterpart of variable 1, unless the skip flag applies.
TEST_F(InstallGameMode, DeletionMarkerForAnotherSlot) {
    WriteFile(media() / "ZEPH-Q/APP/GAME/STTFF0.DAT", "slot 1");
    WriteFile(media() / "ZEPH-Q/APP/GAME/STTFF1.DAT", "slot 2");
    const std::vector<int32_t> rvar = VarValues(32, 100, 1);
    WriteFile(VarPathBelow(media(), "RVAR"), ScrambledVarImage("RVAR", rvar));
    // The marker of the game slots is built for slot 1.
    const PackageBuilder marker = PackageBuilder()
                                      .TypeKeyword("PLAYMODE1")
                                      .RvarSkipFlag(1)
                                      .Member(9, "ZEPH-Q\\APP\\GAME\\STTFF0.DAT", "")
                                      .Member(15, kRvarMember, ChangeListImage("RCFG", {{1, 1, 0}}))
                                      .Member(1, "ZEPH-Q\\APP\\AFTER.DAT", "after");
    struct Case {
        const char* what;
        int itemState;
        int rvarSkipFlag;
        bool rvarChanged;
    };
    // Only item state 7 together with skip flag 1 leaves RVAR unstaged; item state 1 changes it
    // even when the flag is set.
    const Case cases[] = {
        {"queued deletion with the skip flag: the slot's RVAR variables stay", 7, 1, false},
        {"queued deletion without the skip flag", 7, 0, true},
        {"marker before an installation", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work());
        CustomDataPackage fresh;
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        ASSERT_EQ(fresh.Extract(WritePackage(marker), "PLAYMODE2", c.itemState, c.rvarSkipFlag), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        ASSERT_EQ(fresh.FinishArchives(), 0);

        // The deletion is only recorded; the media file itself still holds its text when the cases
        // end.
        EXPECT_EQ(fresh.MediaDeletions(), std::vector<std::string>{"ZEPH-Q\\APP\\GAME\\STTFF1.DAT"});
        EXPECT_EQ(ReadFile(staging() / "ZEPH-Q/APP/AFTER.DAT"), "after");
        if (c.rvarChanged) {
            std::vector<int32_t> expected = rvar;
            expected[5] = 0;
            EXPECT_EQ(ReadFile(StagedVar("RVAR")), ScrambledVarImage("RVAR", expected));
        } else {
            EXPECT_FALSE(fs::exists(StagedVar("RVAR")));
        }
    }
    EXPECT_EQ(ReadFile(media() / "ZEPH-Q/APP/GAME/STTFF1.DAT"), "slot 2");
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace tw::test
