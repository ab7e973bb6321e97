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
    std::error_code error;
};

TEST_F(VarMergeTest, PackagesOfOneWriteAccumulateInTheWorkingFile) {
    std::vector<int32_t> values = VarValues(128, 10, 1);
    fs::path gvar = Write("VAR/GVAR", ScrambledVarImage("GVAR", values));
    // The second list is tagged for another file: any of the three tags is taken.
    EXPECT_EQ(MergeVarFile(kGvarForm, gvar, Write("a.cfg", ChangeListImage("GCFG", {{22, 1, 5}})), 0, error), 0);
    EXPECT_EQ(MergeVarFile(kGvarForm, gvar, Write("b.cfg", ChangeListImage("RCFG", {{40, 6, 0x100}})), 0, error), 0);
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
        EXPECT_EQ(MergeVarFile(c.form, working, list, c.gameMode, error), 0);
        EXPECT_EQ(ReadFile(working), c.expected);
    }
}

TEST_F(VarMergeTest, RejectedInputsLeaveTheWorkingFileAsItIs) {
    // Whenever the merge cannot go on, the working file keeps its bytes: merging it as zeros would
    // lose every variable it holds, and dropping the change list would lose the package's.
    // (A plain file with a foreign tag and a rejected change list were once merged as zeros and
    // skipped; both silently changed what the media ends up with.)
    const std::string goodList = ChangeListImage("GCFG", {{0, 1, 3}});
    const std::string fvar = PlainVarImage("FVAR", VarValues(64, 1, 1), 2);
    struct Case {
        const char* what;
        const VarFileForm& form;
        std::string working;
        std::string list;
        int expected;
    } cases[] = {
        {"scrambled file failing its check", kGvarForm, std::string(517, '\x01'), goodList, VarFile::kCheckFailed},
        {"plain file with a foreign tag", kFvarForm, PlainVarImage("XVAR", VarValues(64, 9, 9)), goodList,
         VarFile::kCheckFailed},
        {"plain file too short for a tag", kFvarForm, "FV", goodList, VarFile::kCheckFailed},
        {"change list of a tag only", kFvarForm, fvar, "FVAR", VarFile::kRejected},
        {"change list with a foreign tag", kFvarForm, fvar, ChangeListImage("XCFG", {{0, 1, 3}}), VarFile::kRejected},
        {"change list short by the last record's unread bytes", kFvarForm, fvar, goodList.substr(0, goodList.size() - 4),
         VarFile::kRejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path working = Write(std::string("VAR/") + std::string(c.form.name), c.working);
        EXPECT_EQ(MergeVarFile(c.form, working, Write("list.cfg", c.list), 0, error), c.expected);
        EXPECT_EQ(ReadFile(working), c.working);
    }
}

TEST_F(VarMergeTest, FilesThatAreThereButCannotBeReadAreErrors) {
    const std::string fvar = PlainVarImage("FVAR", VarValues(64, 1, 1), 2);
    fs::path list = Write("list.cfg", ChangeListImage("FCFG", {{0, 1, 3}}));
    fs::create_directories(dir / "folder");
    for (const VarFileForm* form : {&kFvarForm, &kGvarForm}) {
        SCOPED_TRACE(form->name);
        // A folder in place of the working file: neither absent nor merged from zeros.
        fs::create_directories(dir / "VAR" / form->name);
        EXPECT_EQ(MergeVarFile(*form, dir / "VAR" / form->name, list, 0, error), VarFile::kFailed);
        EXPECT_EQ(error, std::errc::is_a_directory);
        EXPECT_TRUE(fs::is_directory(dir / "VAR" / form->name));
    }
    // A folder in place of the change list.
    fs::path working = Write("VAR/FVAR2", fvar);
    EXPECT_EQ(MergeVarFile(kFvarForm, working, dir / "folder", 0, error), VarFile::kFailed);
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(ReadFile(working), fvar);
}

}  // namespace
}  // namespace tw
