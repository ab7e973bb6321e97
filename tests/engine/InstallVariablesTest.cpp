// Change lists applied to the working copies of FVAR, GVAR and RVAR.

#include <gtest/gtest.h>

#include "InstallTestFixture.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallVariables = InstallTest;

// Returns a copy of values with each (index, value) pair written in order, so a later pair for the
// same index wins; every index must be below values.size().
std::vector<int32_t> With(std::vector<int32_t> values, std::initializer_list<std::pair<int, int32_t>> changes) {
    for (auto [index, value] : changes) values[static_cast<std::size_t>(index)] = value;
    return values;
}

// Applies one FVAR change list to three starting points. The expected values show that second
// field 5 ANDs (0x0F0 & 0x00F = 0), 6 ORs (0x0F1 | 0x100 = 0x1F1), 1 sets the value, and 7 leaves
// index 3 as it was.
TEST_F(InstallVariables, FvarStartsFromTheMediaValuesWhenTheMediaHoldsOne) {
    const std::vector<int32_t> mediaValues = VarValues(64, 0x0F0, 1);
    const PackageBuilder package = PackageBuilder().Member(
        13, kFvarMember, ChangeListImage("FCFG", {{0, 5, 0x00F}, {1, 6, 0x100}, {2, 1, -4}, {3, 7, 99}}));
    struct Case {
        const char* what;
        std::optional<std::string> media;
        std::vector<int32_t> expected;
        // The byte after the values: kept from the media file, and 0 when there is no media file
        // or when the media file lacks that byte.
        uint8_t trailingByte;
    };
    const Case cases[] = {
        {"media FVAR", PlainVarImage("FVAR", mediaValues, 0x5A),
         With(mediaValues, {{0, 0x0F0 & 0x00F}, {1, 0x0F1 | 0x100}, {2, -4}}), 0x5A},
        {"no media FVAR", std::nullopt, With(VarValues(64), {{1, 0x100}, {2, -4}}), 0},
        // Short by its trailing byte: the values are all there. (Such a file was once merged as
        // zeros, and the FVAR staged in its place lost them.)
        {"media FVAR without its trailing byte", PlainVarImage("FVAR", mediaValues, 0x5A).substr(0, 260),
         With(mediaValues, {{0, 0x0F0 & 0x00F}, {1, 0x0F1 | 0x100}, {2, -4}}), 0},
        // A media FVAR with a foreign tag stops the write: see MediaFileThatFailsItsCheckIsNeverReplaced.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work());
        // The media FVAR is removed before each case, so a case without a media image really
        // starts without one.
        fs::remove(VarPathBelow(media(), "FVAR"));
        if (c.media) WriteFile(VarPathBelow(media(), "FVAR"), *c.media);
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        EXPECT_EQ(ReadFile(StagedVar("FVAR")), PlainVarImage("FVAR", c.expected, c.trailingByte));
        // A working copy exists only when the media held an FVAR; without one the merge starts
        // from VarValues(64).
        EXPECT_EQ(fresh.HasWorkingCopy(MediaFile::Fvar), c.media.has_value());
    }
    EXPECT_TRUE(messages.entries.empty());
}

// Cuts the image to 260 bytes, dropping only the trailing byte, and checks that the last value at
// index 63 survives and that field 6 ORs 256 into 1 to give 257.
TEST_F(InstallVariables, MediaFvarShortByItsTrailingByteKeepsEveryValue) {
    std::vector<int32_t> values = VarValues(64);
    values[0] = 1;
    values[3] = 1;
    values[4] = 1;
    values[63] = 63;
    WriteFile(VarPathBelow(media(), "FVAR"), PlainVarImage("FVAR", values).substr(0, 260));
    ASSERT_EQ(Install(PackageBuilder().Member(13, kFvarMember, ChangeListImage("FCFG", {{3, 1, 77}, {4, 6, 256}}))), 0);
    EXPECT_EQ(ReadFile(StagedVar("FVAR")), PlainVarImage("FVAR", With(values, {{3, 77}, {4, 257}})));
    EXPECT_TRUE(messages.entries.empty());
}

// Four installs on the fixture's engine: the two GVAR lists build on each other in one working
// copy, and so do the two FVAR lists.
TEST_F(InstallVariables, PackagesOfOneWriteAccumulate) {
    const std::vector<int32_t> gvar = VarValues(128, 1, 3);
    WriteFile(VarPathBelow(media(), "GVAR"), ScrambledVarImage("GVAR", gvar));
    // The media GVAR is made read-only; the engine only reads it, and it still holds its original
    // bytes afterwards.
    SetReadOnly(VarPathBelow(media(), "GVAR"), true);
    ASSERT_EQ(Install(PackageBuilder().Member(14, kGvarMember, ChangeListImage("GCFG", {{22, 1, 5}}))), 0);
    ASSERT_EQ(Install(PackageBuilder().Member(14, kGvarMember, ChangeListImage("GCFG", {{23, 6, 0x40}}))), 0);
    ASSERT_EQ(Install(PackageBuilder().Member(13, kFvarMember, ChangeListImage("FCFG", {{1, 1, 1}}))), 0);
    ASSERT_EQ(Install(PackageBuilder().Member(13, kFvarMember, ChangeListImage("FCFG", {{2, 1, 2}}))), 0);
    EXPECT_EQ(ReadFile(StagedVar("GVAR")), ScrambledVarImage("GVAR", With(gvar, {{22, 5}, {23, gvar[23] | 0x40}})));
    EXPECT_EQ(ReadFile(StagedVar("FVAR")), PlainVarImage("FVAR", With(VarValues(64), {{1, 1}, {2, 2}})));
    EXPECT_EQ(ReadFile(VarPathBelow(media(), "GVAR")), ScrambledVarImage("GVAR", gvar));
    EXPECT_TRUE(messages.entries.empty());
}

// The action number, not the member's path, picks the target: action 14 applies both lists to
// GVAR, even the one stored under the RVAR path.
TEST_F(InstallVariables, ChangeListsApplyToTheMediaFileWhateverTheirName) {
    const std::vector<int32_t> gvar = VarValues(128, 7);
    WriteFile(VarPathBelow(media(), "GVAR"), ScrambledVarImage("GVAR", gvar));
    WriteFile(VarPathBelow(media(), "RVAR"), ScrambledVarImage("RVAR", VarValues(32, 1)));
    // A GVAR change list named like RVAR, and one in another folder.
    ASSERT_EQ(Install(PackageBuilder()
                          .Member(14, kRvarMember, ChangeListImage("GCFG", {{3, 1, 30}}))
                          .Member(14, "ZEPH-Q\\CHANGES\\G.CFG", ChangeListImage("GCFG", {{4, 1, 40}}))),
              0);
    EXPECT_EQ(ReadFile(StagedVar("GVAR")), ScrambledVarImage("GVAR", With(gvar, {{3, 30}, {4, 40}})));
    EXPECT_FALSE(fs::exists(StagedVar("RVAR")));
    // RVAR gets neither a staged file nor a working copy.
    EXPECT_FALSE(engine.HasWorkingCopy(MediaFile::Rvar));
}

// Each case places a media file that fails its check: a scrambled GVAR or RVAR with one bit
// flipped at byte 10, an FVAR with the tag XXXX, or a two-byte FVAR. Each write stops with the
// text Load2 Error and stages nothing.
TEST_F(InstallVariables, MediaFileThatFailsItsCheckIsNeverReplaced) {
    std::string damagedGvar = ScrambledVarImage("GVAR", VarValues(128, 3));
    damagedGvar[10] ^= 0x01;
    std::string damagedRvar = ScrambledVarImage("RVAR", VarValues(32, 3));
    damagedRvar[10] ^= 0x01;
    // An FVAR's only check is its tag. (One with a foreign tag was once replaced by zeros and
    // the package's changes.)
    struct Case {
        const char* name;
        int action;
        std::string damaged;
    } cases[] = {
        {"GVAR", 14, damagedGvar},
        {"RVAR", 15, damagedRvar},
        {"FVAR", 13, PlainVarImage("XXXX", VarValues(64, 3), 0x5A)},
        {"FVAR", 13, "FV"},
    };
    for (const Case& c : cases) {
        // Both FVAR cases share a name, so the trace adds the image size to tell them apart.
        SCOPED_TRACE(c.name + (" " + std::to_string(c.damaged.size())));
        CustomDataPackage fresh = FreshEngine();
        WriteFile(VarPathBelow(media(), c.name), c.damaged);
        const std::string member = std::string("ZEPH-Q\\APP\\DATA\\P\\") + c.name;
        const PackageBuilder package = PackageBuilder()
                                           .Member(c.action, member, ChangeListImage("GCFG", {{0, 1, 1}}))
                                           .Member(1, "ZEPH-Q\\AFTER.DAT", "after");
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        EXPECT_EQ(fresh.RunActions(), -1);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Load2 Error"});
        EXPECT_TRUE(SnapshotTree(staging()).empty());
        EXPECT_EQ(ReadFile(VarPathBelow(media(), c.name)), c.damaged);
        // The damaged bytes are copied unchanged into the work folder's VAR copy, while the media
        // file stays as it was.
        EXPECT_EQ(ReadFile(work() / "VAR" / c.name), c.damaged);
        // Removing the media file keeps the next case with the same name from starting on this
        // one's file.
        fs::remove(VarPathBelow(media(), c.name));
    }
}

// Each unreadable list is tried with each of the three variable actions. Every run stops with
// kTextInvalidCustomData and stages nothing, and at the end the media tree is compared with its
// snapshot.
TEST_F(InstallVariables, ChangeListThatCannotBeReadMakesThePackageInvalid) {
    // Such a list was once dropped silently and the package counted as installed.
    WriteFile(VarPathBelow(media(), "FVAR"), PlainVarImage("FVAR", VarValues(64, 1)));
    WriteFile(VarPathBelow(media(), "GVAR"), ScrambledVarImage("GVAR", VarValues(128, 2)));
    WriteFile(VarPathBelow(media(), "RVAR"), ScrambledVarImage("RVAR", VarValues(32, 3)));
    const auto before = SnapshotTree(media());
    const std::string whole = ChangeListImage("GCFG", {{0, 1, 1}, {1, 1, 2}});
    struct Case {
        const char* what;
        std::string list;
    } cases[] = {
        {"a foreign tag", ChangeListImage("GVAR", {{0, 1, 1}})},
        {"missing only its last four unread bytes", whole.substr(0, whole.size() - 4)},
        {"a header only", whole.substr(0, 12 - 1)},
    };
    for (const Case& c : cases) {
        for (auto [action, member] : {std::pair{13, kFvarMember}, {14, kGvarMember}, {15, kRvarMember}}) {
            SCOPED_TRACE(std::string(c.what) + " " + member);
            CustomDataPackage fresh = FreshEngine();
            const PackageBuilder package =
                PackageBuilder().Member(action, member, c.list).Member(1, "ZEPH-Q\\AFTER.DAT", "after");
            ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
            EXPECT_EQ(fresh.RunActions(), -1);
            EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
            EXPECT_TRUE(SnapshotTree(staging()).empty());
        }
    }
    EXPECT_EQ(SnapshotTree(media()), before);
}

}  // namespace
}  // namespace tw::test
