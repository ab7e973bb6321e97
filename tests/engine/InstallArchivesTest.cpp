// Merging package archives into the media's archives, and staging the results.

#include <gtest/gtest.h>

#include <algorithm>

#include "InstallTestFixture.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "support/SampleContent.h"

namespace tw::test {
namespace {

using InstallArchives = InstallTest;

// Shorthand for an archive member: a name, its data and an info value that defaults to 0.
ArchiveMember M(const std::string& name, const std::string& data, uint32_t info = 0) { return {name, data, info}; }

// A GSOUND package whose single member, numbered 2, holds an archive built from `members`.
PackageBuilder MergePackage(const char* member, const std::vector<ArchiveMember>& members) {
    return PackageBuilder().TypeKeyword("GSOUND").Member(2, member, MakeOdaArchive(members));
}

TEST_F(InstallArchives, MergedInMediaOrderAndStagedCompressed) {
    MediaArchive("AUDIO.ODA", {M("m1", "A1", 1), M("m2", "A2", 2), M("m3", "A3", 3)});
    const auto before = SnapshotTree(media());
    // m1 and m3 take the package's data and info, and m4 is new. The result keeps the media's
    // order and appends new names at the end.
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("m3", "B3", 13), M("m4", "B4", 14), M("m1", "B1", 11)})), 0);
    // Nothing is staged before the archives are finished.
    EXPECT_FALSE(fs::exists(StagedArchive("AUDIO.ODA")));
    ASSERT_EQ(engine.FinishArchives(), 0);

    // The staged archive is gzip even though the merge itself works on the plain archive.
    ASSERT_TRUE(StartsWithGzipMagic(StagedArchive("AUDIO.ODA")));
    const std::string merged = ReadInflated(StagedArchive("AUDIO.ODA"));
    EXPECT_EQ(merged, MakeOdaArchive({M("m1", "B1", 11), M("m2", "A2", 2), M("m3", "B3", 13), M("m4", "B4", 14)}));
    // First data offset: a 64-byte header plus four 144-byte directory entries, 64 + 576 = 640.
    EXPECT_EQ(GetLe32(merged, OdaEntryAt(0) + kOdaEntryOffsetAt), 64u + 144u * 4);
    // m4's data follows three 2-byte data fields (B1, A2, B3): 640 + 6 = 646.
    EXPECT_EQ(GetLe32(merged, OdaEntryAt(3) + kOdaEntryOffsetAt), 64u + 144u * 4 + 6);
    // Only the merged archive is staged, and the media is as it was.
    EXPECT_EQ(SnapshotTree(staging()).size(), 1u);
    EXPECT_EQ(SnapshotTree(media()), before);
    // No plain merged AUDIO.ODA remains in the SND work folder after finishing.
    EXPECT_FALSE(fs::exists(work() / "SND/AUDIO.ODA"));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallArchives, StagedArchivesInflateToExactlyTheMergedArchive) {
    // Members of realistic size and kind, in each of the compressed archives.
    const auto media1 = SampleMembers(2 << 20, 7);
    const auto media2 = SampleMembers(1 << 20, 8);
    auto brought = SampleMembers(1 << 20, 9);
    brought.push_back(M("new\\member.bin", RandomBytes(5000, 10), 77));
    MediaArchive("MOTION.ODA", media1);
    // LED.ODA's media copy is written plain; the staged results are still checked to be
    // compressed.
    MediaArchive("LED.ODA", media2, false);
    ASSERT_EQ(Install(PackageBuilder()
                          .TypeKeyword("GMOTION")
                          .Member(2, kMotionMember, MakeOdaArchive(brought))
                          .Member(2, kLedMember, MakeOdaArchive(brought))),
              0);
    ASSERT_EQ(engine.FinishArchives(), 0);

    // The sample names of different seeds coincide, so the merge replaces some and adds others.
    for (const auto& [name, existing] : {std::pair{"MOTION.ODA", media1}, std::pair{"LED.ODA", media2}}) {
        SCOPED_TRACE(name);
        // Expected result: a brought member replaces a same-named one in place, and otherwise it
        // is appended at the end.
        std::vector<ArchiveMember> expected = existing;
        for (const ArchiveMember& member : brought) {
            auto same = std::find_if(expected.begin(), expected.end(), [&](const ArchiveMember& m) { return m.name == member.name; });
            if (same != expected.end())
                *same = member;
            else
                expected.push_back(member);
        }
        EXPECT_TRUE(StartsWithGzipMagic(StagedArchive(name)));
        EXPECT_EQ(ReadInflated(StagedArchive(name)), MakeOdaArchive(expected));
    }
}

TEST_F(InstallArchives, TwoPackagesMergeIntoTheSameWorkingCopy) {
    MediaArchive("AUDIO.ODA", {M("m1", "A1"), M("m2", "A2")});
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("m2", "P2"), M("n1", "P1")})), 0);
    // The second package merges into the result of the first: Q3 replaces the first package's n1,
    // and m2 keeps P2.
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("n2", "Q2"), M("m1", "Q1"), M("n1", "Q3")})), 0);
    ASSERT_EQ(engine.FinishArchives(), 0);
    EXPECT_EQ(ReadInflated(StagedArchive("AUDIO.ODA")),
              MakeOdaArchive({M("m1", "Q1"), M("m2", "P2"), M("n1", "Q3"), M("n2", "Q2")}));
}

TEST_F(InstallArchives, DynaudioStagedPlainWithItsDirectoryOnlyTwin) {
    // The media's DYNAUDIO.ODA is tried both plain and compressed; either way the staged
    // DYNAUDIO.ODA is plain.
    for (bool mediaGzip : {false, true}) {
        SCOPED_TRACE(mediaGzip ? "media copy compressed" : "media copy plain");
        fs::remove_all(work());
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        MediaArchive("DYNAUDIO.ODA", {M("d1", "D1"), M("d2", "D2")}, mediaGzip);
        MediaArchive("HDDYNAUD.ODA", {M("d1", ""), M("d2", "")});
        ASSERT_EQ(fresh.Extract(WritePackage(MergePackage(kDynaudioMember, {M("d3", "N3"), M("d1", "N1")})), "", 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        ASSERT_EQ(fresh.FinishArchives(), 0);

        const std::vector<ArchiveMember> merged = {M("d1", "N1"), M("d2", "D2"), M("d3", "N3")};
        EXPECT_EQ(ReadFile(StagedArchive("DYNAUDIO.ODA")), MakeOdaArchive(merged));
        EXPECT_TRUE(StartsWithGzipMagic(StagedArchive("HDDYNAUD.ODA")));
        // HDDYNAUD.ODA is rebuilt as a directory-only copy of the merged DYNAUDIO.ODA, so it lists
        // d3 too and is staged compressed.
        EXPECT_EQ(ReadInflated(StagedArchive("HDDYNAUD.ODA")), MakeDirectoryOnlyArchive(merged));
    }
}

TEST_F(InstallArchives, MediaWithoutDynaudioStagesNothingForIt) {
    // The media keeps an HDDYNAUD.ODA but no DYNAUDIO.ODA.
    MediaArchive("HDDYNAUD.ODA", {M("d1", "")});
    ASSERT_EQ(Install(MergePackage(kDynaudioMember, {M("d1", "N1")})), 0);
    ASSERT_EQ(Install(MergePackage(kDynaudioMember, {M("d2", "N2")})), 0);
    // Without a media DYNAUDIO.ODA no working copy exists, though two packages still merge into
    // the work-folder file.
    EXPECT_FALSE(engine.HasWorkingCopy(MediaFile::Dynaudio));
    // Merged in the work folder all the same.
    EXPECT_EQ(ReadFile(work() / "DYN/DYNAUDIO.ODA"), MakeOdaArchive({M("d1", "N1"), M("d2", "N2")}));
    ASSERT_EQ(engine.FinishArchives(), 0);
    EXPECT_TRUE(SnapshotTree(staging()).empty());
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallArchives, HddynaudMergedDirectly) {
    struct Case {
        const char* what;
        bool mediaDynaudio;
        bool mergeDynaudio;
        std::string expected;
    };
    const std::vector<ArchiveMember> direct = {M("h1", ""), M("h2", "H2")};
    const std::vector<ArchiveMember> dynaudio = {M("d1", "D1"), M("d2", "N2")};
    // HDDYNAUD.ODA mirrors DYNAUDIO.ODA only when a DYNAUDIO.ODA merge is staged; otherwise its
    // own merge with h2 stands.
    const Case cases[] = {
        {"alone: staged as merged", true, false, MakeOdaArchive(direct)},
        {"beside a DYNAUDIO.ODA merge: the rebuilt one mirrors DYNAUDIO.ODA", true, true,
         MakeDirectoryOnlyArchive(dynaudio)},
        {"beside a DYNAUDIO.ODA merge that is not staged: staged as merged", false, true, MakeOdaArchive(direct)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes ZEPH-Q/MW from the media and clears the whole work folder, so each case starts
        // with only the archives it writes.
        fs::remove_all(media() / "ZEPH-Q/MW");
        fs::remove_all(work());
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        MediaArchive("HDDYNAUD.ODA", {M("h1", "")});
        if (c.mediaDynaudio) MediaArchive("DYNAUDIO.ODA", {M("d1", "D1")}, false);
        PackageBuilder package = MergePackage(kHddynaudMember, {M("h2", "H2")});
        if (c.mergeDynaudio) package.Member(2, kDynaudioMember, MakeOdaArchive({M("d2", "N2")}));
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        ASSERT_EQ(fresh.FinishArchives(), 0);
        EXPECT_TRUE(StartsWithGzipMagic(StagedArchive("HDDYNAUD.ODA")));
        EXPECT_EQ(ReadInflated(StagedArchive("HDDYNAUD.ODA")), c.expected);
    }
}

TEST_F(InstallArchives, MissingLedStopsThePackageWithItsMessage) {
    MediaArchive("AUDIO.ODA", {M("a", "A")});
    const PackageBuilder package = PackageBuilder()
                                       .TypeKeyword("EYESSIG")
                                       .Member(2, kLedMember, MakeOdaArchive({M("l", "L")}))
                                       .Member(1, "ZEPH-Q\\APP\\AFTER.DAT", "after")
                                       .Member(2, kAudioMember, MakeOdaArchive({M("b", "B")}));
    // LED.ODA is absent from the media, so the package stops with -1 at that member. The copy and
    // the AUDIO.ODA merge after it never happen, and nothing is staged.
    EXPECT_EQ(Install(package), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextNecessaryFilesMissing});
    ASSERT_EQ(engine.FinishArchives(), 0);
    EXPECT_TRUE(SnapshotTree(staging()).empty());
}

TEST_F(InstallArchives, MediaArchiveThatDoesNotLoadIsNeverReplaced) {
    const std::string archive = MakeOdaArchive({M("m1", "A1"), M("m2", "A2")});
    struct Case {
        const char* what;
        std::string media;
    };
    // Media archives that fail to load: plain text, a gzip whose ISIZE of 10 is below its content,
    // a gzip of non-archive bytes, and an archive one byte shorter than its directory says.
    const Case cases[] = {
        {"not an archive", "just some text"},
        {"compressed, but does not inflate", MakeGzip(archive, [] {
             GzipFields fields;
             fields.isize = 10;
             return fields;
         }())},
        {"compressed, not an archive inside", MakeGzip("ODAX and more")},
        {"shorter than its directory says", archive.substr(0, archive.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomDataPackage fresh = FreshEngine();
        WriteFile(ArchivePathBelow(media(), "AUDIO.ODA"), c.media);
        PackageBuilder package = MergePackage(kAudioMember, {M("m3", "B3")}).Member(1, "ZEPH-Q\\AFTER.DAT", "x");
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        // The run stops at the merge, so the copy member after it is not staged either.
        EXPECT_EQ(fresh.RunActions(), -1);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextNecessaryFilesMissing});
        EXPECT_FALSE(fresh.HasWorkingCopy(MediaFile::Audio));
        // Even a caller that finishes the archives anyway stages nothing in place of the media's.
        EXPECT_EQ(fresh.FinishArchives(), 0);
        EXPECT_TRUE(SnapshotTree(staging()).empty());
        EXPECT_EQ(ReadFile(ArchivePathBelow(media(), "AUDIO.ODA")), c.media);
    }
}

TEST_F(InstallArchives, PackageArchiveThatDoesNotLoadFailsTheRun) {
    MediaArchive("AUDIO.ODA", {M("m1", "A1")});
    // The package's member is not a whole archive, so the run fails with an invalid-data message,
    // while the working copy still holds the media's members.
    EXPECT_EQ(Install(PackageBuilder().Member(2, kAudioMember, "ODAR but nothing more")), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
    // The working copy keeps the media's members for the packages after it.
    messages.entries.clear();
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("m2", "B2")})), 0);
    ASSERT_EQ(engine.FinishArchives(), 0);
    EXPECT_EQ(ReadInflated(StagedArchive("AUDIO.ODA")), MakeOdaArchive({M("m1", "A1"), M("m2", "B2")}));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallArchives, MergingIntoAVariableFileIsRefused) {
    WriteFile(VarPathBelow(media(), "GVAR"), "whatever");
    // A merge member that names a variable file is refused as invalid data, and nothing is staged.
    EXPECT_EQ(Install(MergePackage(kGvarMember, {M("x", "X")})), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
    ASSERT_EQ(engine.FinishArchives(), 0);
    EXPECT_TRUE(SnapshotTree(staging()).empty());
}

TEST_F(InstallArchives, OtherArchivesStagedAtTheirOwnPathInTheMediaForm) {
    // An archive with one of the five names counts as one of them only in its own folder.
    WriteFile(media() / "ZEPH-Q/APP/DATA/P/AUDIO.ODA", MakeGzip(MakeOdaArchive({M("o1", "O1")})));
    WriteFile(media() / "ZEPH-Q/EXTRA/PLAIN.ODA", MakeOdaArchive({M("p1", "P1")}));
    MediaArchive("AUDIO.ODA", {M("a1", "A1")});
    // A different letter case from the media's path; the second package spells it in upper case
    // and reaches the same working copy.
    const char* otherAudio = "zeph-q\\app\\data\\p\\audio.oda";
    ASSERT_EQ(Install(PackageBuilder()
                          .Member(2, otherAudio, MakeOdaArchive({M("o2", "N2")}))
                          .Member(2, "ZEPH-Q/EXTRA/PLAIN.ODA", MakeOdaArchive({M("p1", "N1")}))),
              0);
    // A second package merges into the same working copies, named in another letter case.
    ASSERT_EQ(Install(PackageBuilder()
                          .Member(2, "ZEPH-Q\\APP\\DATA\\P\\AUDIO.ODA", MakeOdaArchive({M("o3", "N3")}))
                          .Member(2, "zeph-q\\extra\\plain.oda", MakeOdaArchive({M("p2", "N4")}))),
              0);
    ASSERT_EQ(engine.FinishArchives(), 0);

    const auto staged = SnapshotTree(staging());
    ASSERT_EQ(staged.size(), 2u);
    // Staged under the first spelling a package gave.
    const fs::path audio = staging() / "zeph-q/app/data/p/audio.oda";
    ASSERT_TRUE(fs::exists(audio));
    EXPECT_TRUE(StartsWithGzipMagic(audio));
    EXPECT_EQ(ReadInflated(audio), MakeOdaArchive({M("o1", "O1"), M("o2", "N2"), M("o3", "N3")}));
    const fs::path plain = *ResolveBelow(staging(), "ZEPH-Q/EXTRA/PLAIN.ODA");
    // PLAIN.ODA stays uncompressed because its media copy was plain, while this AUDIO.ODA was
    // compressed on the media.
    EXPECT_EQ(ReadFile(plain), MakeOdaArchive({M("p1", "N1"), M("p2", "N4")}));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallArchives, OtherArchiveMissingOnTheMedia) {
    // An archive the media does not have counts as a missing necessary file.
    EXPECT_EQ(Install(MergePackage("ZEPH-Q\\EXTRA.ODA", {M("x", "X")})), -1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextNecessaryFilesMissing});
}

// The engine counts what it extracts, inflates, writes and compresses, adding each piece of work to
// the total as it learns of it; the phase comes out whole, and never runs ahead of its total.
TEST_F(InstallArchives, ProgressCountsEveryPieceOfWorkAndComesOutWhole) {
    // The phase starts with a total of 0, so every counted byte must first be added to the total.
    progress.Begin(Phase::Merging, 0);
    const std::string big(3 << 20, 'a');
    // 3 MiB members make the counts large enough to give several reports per file.
    MediaArchive("AUDIO.ODA", {M("m1", big)});
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("m2", big)})), 0);
    ASSERT_EQ(engine.FinishArchives(), 0);
    ASSERT_FALSE(reports.empty());
    for (const auto& report : reports) {
        EXPECT_EQ(report.phase, Phase::Merging);
        // `done` never passes `total` in any report, even while totals are still being added.
        EXPECT_LE(report.done, report.total);
    }
    const ProgressSnapshot last = progress.Snapshot();
    EXPECT_EQ(last.done, last.total);
    // The package member, the media's archive inflated, the merged one written and compressed.
    EXPECT_GE(last.total, 4 * big.size());
    // Reported as it goes, not only at the end of each file.
    EXPECT_GT(reports.size(), 12u);
}

TEST_F(InstallArchives, CancelStopsBeforeTheNextMemberOrArchive) {
    MediaArchive("AUDIO.ODA", {M("m1", "A1")});
    // Cancelled before the run, so both calls return kPackageCancelled with no messages and no
    // staged files.
    progress.Cancel();
    EXPECT_EQ(Install(MergePackage(kAudioMember, {M("m2", "B2")})), kPackageCancelled);
    EXPECT_EQ(engine.FinishArchives(), kPackageCancelled);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_TRUE(SnapshotTree(staging()).empty());
}

TEST_F(InstallArchives, StagingFailureIsReported) {
    MediaArchive("AUDIO.ODA", {M("m1", "A1")});
    ASSERT_EQ(Install(MergePackage(kAudioMember, {M("m2", "B2")})), 0);
    // A folder where the staged archive must go.
    WriteFile(StagedArchive("AUDIO.ODA") / "IN.THE.WAY", "");
    EXPECT_EQ(engine.FinishArchives(), -1);
    // Exactly one message for the failed staging.
    ASSERT_EQ(messages.entries.size(), 1u);
}

// The archives after the one that fails are compressed ahead on other threads: no compressed file
// is left in the work folder, and nothing after the failure is staged.
TEST_F(InstallArchives, AStagingFailureLeavesNothingCompressedAhead) {
    // Three media archives, each built from sample members, so the archives after LED.ODA have
    // real work to compress.
    for (const char* name : {"LED.ODA", "MOTION.ODA", "AUDIO.ODA"}) MediaArchive(name, SampleMembers(256 << 10, 3));
    const auto brought = MakeOdaArchive(SampleMembers(128 << 10, 4));
    ASSERT_EQ(Install(PackageBuilder()
                          .TypeKeyword("GMOTION")
                          .Member(2, kLedMember, brought)
                          .Member(2, kMotionMember, brought)
                          .Member(2, kAudioMember, brought)),
              0);
    // LED.ODA is staged first.
    WriteFile(StagedArchive("LED.ODA") / "IN.THE.WAY", "");
    EXPECT_EQ(engine.FinishArchives(), -1);
    ASSERT_EQ(messages.entries.size(), 1u);
    // No .gz file remains anywhere under the work folder, including those compressed ahead of the
    // failure.
    for (const auto& [name, content] : SnapshotTree(work())) EXPECT_FALSE(name.ends_with(".gz")) << name;
    // Neither archive after the failed LED.ODA is staged.
    EXPECT_FALSE(fs::exists(StagedArchive("MOTION.ODA")));
    EXPECT_FALSE(fs::exists(StagedArchive("AUDIO.ODA")));
}

}  // namespace
}  // namespace tw::test
