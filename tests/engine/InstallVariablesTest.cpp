// Change lists applied to the working copies of FVAR, GVAR and RVAR.

#include <gtest/gtest.h>

#include "InstallTestFixture.h"
#include "platform/Strings.h"

namespace tw::test {
namespace {

using InstallVariables = InstallTest;

std::vector<int32_t> With(std::vector<int32_t> values, std::initializer_list<std::pair<int, int32_t>> changes) {
    for (auto [index, value] : changes) values[static_cast<std::size_t>(index)] = value;
    return values;
}

TEST_F(InstallVariables, FvarStartsFromTheMediaValuesWhenTheMediaHoldsOne) {
    const std::vector<int32_t> mediaValues = VarValues(64, 0x0F0, 1);
    const PackageBuilder package = PackageBuilder().Member(
        13, kFvarMember, ChangeListImage("FCFG", {{0, 5, 0x00F}, {1, 6, 0x100}, {2, 1, -4}, {3, 7, 99}}));
    struct Case {
        const char* what;
        std::optional<std::string> media;
        std::vector<int32_t> expected;
        uint8_t trailingByte;
    };
    const Case cases[] = {
        {"media FVAR", PlainVarImage("FVAR", mediaValues, 0x5A),
         With(mediaValues, {{0, 0x0F0 & 0x00F}, {1, 0x0F1 | 0x100}, {2, -4}}), 0x5A},
        {"no media FVAR", std::nullopt, With(VarValues(64), {{1, 0x100}, {2, -4}}), 0},
        // Not an FVAR: replaced as if there were none.
        {"media FVAR with a foreign tag", PlainVarImage("XXXX", mediaValues, 0x5A),
         With(VarValues(64), {{1, 0x100}, {2, -4}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work());
        fs::remove(VarPathBelow(media(), "FVAR"));
        if (c.media) WriteFile(VarPathBelow(media(), "FVAR"), *c.media);
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        ASSERT_EQ(fresh.RunActions(), 0);
        EXPECT_EQ(ReadFile(StagedVar("FVAR")), PlainVarImage("FVAR", c.expected, c.trailingByte));
        EXPECT_EQ(fresh.HasWorkingCopy(MediaFile::Fvar), c.media.has_value());
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(InstallVariables, PackagesOfOneWriteAccumulate) {
    const std::vector<int32_t> gvar = VarValues(128, 1, 3);
    WriteFile(VarPathBelow(media(), "GVAR"), ScrambledVarImage("GVAR", gvar));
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
    EXPECT_FALSE(engine.HasWorkingCopy(MediaFile::Rvar));
}

TEST_F(InstallVariables, MediaFileThatFailsItsCheckIsNeverReplaced) {
    for (const char* name : {"GVAR", "RVAR"}) {
        SCOPED_TRACE(name);
        fs::remove_all(work());
        messages.entries.clear();
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        std::string damaged = ScrambledVarImage(name, VarValues(std::string_view(name) == "GVAR" ? 128 : 32, 3));
        damaged[10] ^= 0x01;
        WriteFile(VarPathBelow(media(), name), damaged);
        const std::string member = std::string("ZEPH-Q\\APP\\DATA\\P\\") + name;
        const PackageBuilder package = PackageBuilder()
                                           .Member(name[0] == 'G' ? 14 : 15, member, ChangeListImage("GCFG", {{0, 1, 1}}))
                                           .Member(1, "ZEPH-Q\\AFTER.DAT", "after");
        ASSERT_EQ(fresh.Extract(WritePackage(package), "", 1, 0), 0);
        EXPECT_EQ(fresh.RunActions(), -1);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Load2 Error"});
        EXPECT_TRUE(SnapshotTree(staging()).empty());
        EXPECT_EQ(ReadFile(VarPathBelow(media(), name)), damaged);
        EXPECT_EQ(ReadFile(work() / "VAR" / name), damaged);
    }
}

}  // namespace
}  // namespace tw::test
