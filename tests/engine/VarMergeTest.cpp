#include "engine/VarMerge.h"

#include <gtest/gtest.h>

#include "engine/VarFile.h"
#include "platform/Messages.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw {
namespace {

using test::ChangeListImage;
using test::PlainVarImage;
using test::ReadFile;
using test::ScrambledVarImage;
using test::TempDir;
using test::VarValues;
using test::WriteFile;

class VarMergeTest : public ::testing::Test {
protected:
    fs::path Write(std::string_view name, std::string_view content) {
        fs::path path = dir / name;
        WriteFile(path, content);
        return path;
    }

    TempDir dir;
};

TEST_F(VarMergeTest, PackagesOfOneWriteAccumulateInTheWorkingFile) {
    std::vector<int32_t> values = VarValues(128, 10, 1);
    fs::path gvar = Write("VAR/GVAR", ScrambledVarImage("GVAR", values));
    // The second list is tagged for another file: any of the three tags is taken.
    EXPECT_EQ(MergeVarFile(kGvarForm, gvar, Write("a.cfg", ChangeListImage("GCFG", {{22, 1, 5}})), 0), 0);
    EXPECT_EQ(MergeVarFile(kGvarForm, gvar, Write("b.cfg", ChangeListImage("RCFG", {{40, 6, 0x100}})), 0), 0);
    values[22] = 5;
    values[40] |= 0x100;
    EXPECT_EQ(ReadFile(gvar), ScrambledVarImage("GVAR", values));
}

TEST_F(VarMergeTest, MissingWorkingFilesStartFromZero) {
    fs::path list = Write("list.cfg", ChangeListImage("FCFG", {{1, 1, 7}, {63, 1, -1}}));
    fs::create_directories(dir / "VAR");
    struct Case {
        const VarFileForm& form;
        int gameMode;
        std::string expected;
    } cases[] = {
        {kFvarForm, 0, PlainVarImage("FVAR", [] { auto v = VarValues(64); v[1] = 7; v[63] = -1; return v; }())},
        {kGvarForm, 0, ScrambledVarImage("GVAR", [] { auto v = VarValues(128); v[1] = 7; v[63] = -1; return v; }())},
        // RVAR holds 32 variables: index 63 is past its end. Game mode 3 moves index 1 to 9.
        {kRvarForm, 3, ScrambledVarImage("RVAR", [] { auto v = VarValues(32); v[9] = 7; return v; }())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.name);
        fs::path working = dir / "VAR" / c.form.name;
        EXPECT_EQ(MergeVarFile(c.form, working, list, c.gameMode), 0);
        EXPECT_EQ(ReadFile(working), c.expected);
    }
}

TEST_F(VarMergeTest, RejectedInputs) {
    // A scrambled working file that fails its check keeps its bytes: merging it as zeros would
    // lose every variable it holds; the caller is told the check failed.
    const std::string damaged(517, '\x01');
    fs::path gvar = Write("VAR/GVAR", damaged);
    fs::path list = Write("list.cfg", ChangeListImage("GCFG", {{0, 1, 3}}));
    EXPECT_EQ(MergeVarFile(kGvarForm, gvar, list, 0), VarFile::kCheckFailed);
    EXPECT_EQ(ReadFile(gvar), damaged);

    // A plain working file with a foreign tag is merged as all-zero variables.
    fs::path foreign = Write("VAR/FVAR", PlainVarImage("XVAR", VarValues(64, 9, 9)));
    EXPECT_EQ(MergeVarFile(kFvarForm, foreign, list, 0), 0);
    EXPECT_EQ(ReadFile(foreign), PlainVarImage("FVAR", [] { auto v = VarValues(64); v[0] = 3; return v; }()));

    // A rejected change list changes nothing.
    std::vector<int32_t> values = VarValues(64, 1, 1);
    fs::path fvar = Write("VAR/FVAR2", PlainVarImage("FVAR", values, 2));
    EXPECT_EQ(MergeVarFile(kFvarForm, fvar, Write("bad.cfg", "FVAR"), 0), 0);
    EXPECT_EQ(ReadFile(fvar), PlainVarImage("FVAR", values, 2));
}

}  // namespace
}  // namespace tw
