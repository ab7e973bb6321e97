/*
 * Exercises VarFile, which loads a file of 32-bit variables either plain or scrambled, loads a
 * change list, applies it and saves the variables under a given tag. A load keeps the path it was
 * given and Save writes there, so a save must follow a load. Results are 0 or a named code:
 * kRejected for a plain file or change list that is missing, or a change list that does not fit
 * its format; kFailed for a path that cannot be read; kCheckFailed for a variable file that is not
 * one; and kCannotCreate from Save. A refused load leaves variables and change list as they were.
 */
#include "engine/VarFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw {
namespace {

using test::ChangeListImage;
using test::ChangeRecord;
using test::PlainVarImage;
using test::ReadFile;
using test::ScrambledVarImage;
using test::TempDir;
using test::VarValues;
using test::WriteFile;

// Fixture that gives each test its own temporary folder. Write stores content under a name there
// and returns the path to load from.
class VarFileTest : public ::testing::Test {
protected:
    fs::path Write(std::string_view name, std::string_view content) {
        fs::path path = dir / name;
        WriteFile(path, content);
        return path;
    }

    // Copies the variables into a vector so whole sets compare with one EXPECT_EQ.
    static std::vector<int32_t> Values(const VarFile& file) { return {file.values().begin(), file.values().end()}; }

    // An object whose variables all carry marker values, to show what a refused load leaves.
    static VarFile Marked(int count) {
        VarFile file(count);
        // Variable i holds -1000 - i, so variable 0 is -1000 and variable 63 is -1063, and any
        // variable a load overwrites stands out.
        for (int i = 0; i < count; ++i) file.SetValue(i, -1000 - i);
        return file;
    }

    TempDir dir;
};

// One variable-file form: its tag, variable count, whether it is scrambled, the full file size,
// and the first four keystream bytes XORed into the file.
struct Form {
    const char* tag;
    int count;
    bool scrambled;
    size_t fileSize;
    std::vector<int> firstKeyBytes;  // the keystream the file starts with
};

// Each size is the tag, plus 4 bytes per variable, plus the trailing byte, plus one check byte
// when scrambled: FVAR 4 + 256 + 1 = 261, GVAR 4 + 512 + 1 + 1 = 518, RVAR 4 + 128 + 1 + 1 = 134.
// The plain form's key bytes are zero, so its tag is stored as written.
const Form kForms[] = {
    {"FVAR", 64, false, 261, {0, 0, 0, 0}},
    {"GVAR", 128, true, 518, {4, 235, 149, 119}},
    {"RVAR", 32, true, 134, {1, 49, 9, 119}},
};

TEST_F(VarFileTest, FilesOfTheThreeFormsReadAndWriteBackByteForByte) {
    fs::path emptyList = Write("empty.cfg", ChangeListImage("GCFG", {}));
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.tag);
        std::vector<int32_t> values = VarValues(form.count, -5000, 977);
        std::string image = form.scrambled ? ScrambledVarImage(form.tag, values, 0x7E)
                                           : PlainVarImage(form.tag, values, 0x7E);
        ASSERT_EQ(image.size(), form.fileSize);
        // The tag is stored behind the keystream the media's files carry.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<uint8_t>(image[i]), static_cast<uint8_t>(form.tag[i]) ^ form.firstKeyBytes[i]);
        }
        fs::path path = Write(form.tag, image);

        VarFile file(form.count);
        // Each form goes through its own loader, and the trailing byte 0x7E is read back apart
        // from the variables.
        ASSERT_EQ(form.scrambled ? file.LoadScrambled(path) : file.LoadPlain(path), 0);
        EXPECT_EQ(Values(file), values);
        EXPECT_EQ(file.trailingByte(), 0x7E);
        // A merge whose change list holds no record writes the file back unchanged.
        ASSERT_EQ(file.LoadChanges(emptyList), 0);
        EXPECT_EQ(file.ApplyChanges(0), 0);
        // Save takes tag and form from the caller and writes to the path kept by the load, so the
        // comparison reads the very file that was loaded.
        ASSERT_EQ(file.Save(form.tag, form.scrambled), 0);
        EXPECT_EQ(ReadFile(path), image);
        // Saving scrambles a copy: the object and a second save are unchanged.
        EXPECT_EQ(Values(file), values);
        ASSERT_EQ(file.Save(form.tag, form.scrambled), 0);
        EXPECT_EQ(ReadFile(path), image);
    }
}

TEST_F(VarFileTest, PlainLoadTakesAnyOfTheThreeTagsAndIgnoresExtraBytes) {
    std::vector<int32_t> values = VarValues(64, 3, -11);
    for (const char* tag : {"FVAR", "GVAR", "RVAR"}) {
        SCOPED_TRACE(tag);
        // Every tag is read with the plain layout. The five bytes after the trailing byte are
        // ignored, and the trailing byte 9 is the byte right after variable 63.
        VarFile file = Marked(64);
        EXPECT_EQ(file.LoadPlain(Write("plain", PlainVarImage(tag, values, 9) + "extra")), 0);
        EXPECT_EQ(Values(file), values);
        EXPECT_EQ(file.trailingByte(), 9);
    }
}

TEST_F(VarFileTest, PlainLoadReadsWhatTheFileHolds) {
    // What the file does not hold counts as 0. (A file short only by its trailing byte was once
    // refused, and the merge then replaced the media's FVAR by zeros and the package's changes.)
    std::vector<int32_t> values = VarValues(64, 1, 1);
    std::string good = PlainVarImage("FVAR", values, 5);
    std::vector<int32_t> firstTen = VarValues(64);
    std::copy_n(values.begin(), 10, firstTen.begin());
    // A file cut at 4 + 4 × 10 = 44 bytes holds variables 0 to 9 and the rest read as 0. No case
    // holds a trailing byte, so it reads as 0 in all of them.
    struct Case {
        const char* name;
        std::string content;
        std::vector<int32_t> expected;
    } cases[] = {
        {"no trailing byte", good.substr(0, good.size() - 1), values},
        {"cut after variable 9", good.substr(0, 4 + 4 * 10), firstTen},
        {"tag only", "FVAR", VarValues(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarFile file = Marked(64);
        EXPECT_EQ(file.LoadPlain(Write("short", c.content)), 0);
        EXPECT_EQ(Values(file), c.expected);
        EXPECT_EQ(file.trailingByte(), 0);
    }
}

TEST_F(VarFileTest, PlainLoadRefusesAndKeepsTheObject) {
    // Only a file that does not exist is rejected as absent; one that is there but is no variable
    // file fails its check, and one that cannot be read fails. (Both were once rejected like a
    // missing file, and the merge replaced the media's file by zeros.)
    std::string good = PlainVarImage("FVAR", VarValues(64, 1, 1), 5);
    // A folder exists at the path but cannot be read as a file, so the load gives kFailed rather
    // than kRejected.
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        fs::path path;
        int expected;
    } cases[] = {
        {"missing", dir / "missing", VarFile::kRejected},
        {"folder", dir / "folder", VarFile::kFailed},
        {"change-list tag", Write("cfg", "FCFG" + good.substr(4)), VarFile::kCheckFailed},
        {"tag in small letters", Write("lower", "fvar" + good.substr(4)), VarFile::kCheckFailed},
        {"shorter than a tag", Write("three", "FVA"), VarFile::kCheckFailed},
        {"empty", Write("empty", ""), VarFile::kCheckFailed},
    };
    // The tag check is exact: a change-list tag, a tag in small letters and files shorter than
    // four bytes all give kCheckFailed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarFile file = Marked(64);
        std::vector<int32_t> before = Values(file);
        EXPECT_EQ(file.LoadPlain(c.path), c.expected);
        EXPECT_EQ(Values(file), before);
        // Marked never sets the trailing byte, so 0 here shows the refused load did not set it
        // either.
        EXPECT_EQ(file.trailingByte(), 0);
        // The path is kept, so that a merge from nothing writes its result there.
        EXPECT_EQ(file.path(), c.path);
    }
}

TEST_F(VarFileTest, ScrambledFileMissingLoadsAsZero) {
    VarFile file = Marked(128);
    // A missing scrambled file is not refused: it loads as 128 zeros, whereas a missing plain file
    // gives kRejected.
    EXPECT_EQ(file.LoadScrambled(dir / "GVAR"), 0);
    EXPECT_EQ(Values(file), std::vector<int32_t>(128, 0));
    EXPECT_EQ(file.path(), dir / "GVAR");
}

TEST_F(VarFileTest, ScrambledFileFailingItsCheckIsToldApart) {
    std::string good = ScrambledVarImage("RVAR", VarValues(32, 100, 3));
    std::string badLast = good;
    // Flipping the check byte fails, and so does flipping one bit of the variable byte at offset
    // 70, so the check covers the block and not only its last byte.
    badLast.back() = static_cast<char>(badLast.back() ^ 0x01);
    std::string badMiddle = good;
    badMiddle[70] = static_cast<char>(badMiddle[70] ^ 0x80);
    // A one-byte file is an empty block plus its check byte. The value 0x01 fails here, while a
    // single zero byte loads in the test below.
    for (const auto& [name, content] : {std::pair{"check byte", badLast}, {"variable byte", badMiddle},
                                        {"single non-zero byte", std::string("\x01", 1)}}) {
        SCOPED_TRACE(name);
        VarFile file = Marked(32);
        std::vector<int32_t> before = Values(file);
        EXPECT_EQ(file.LoadScrambled(Write("RVAR", content)), VarFile::kCheckFailed);
        EXPECT_EQ(Values(file), before);
    }
}

TEST_F(VarFileTest, ScrambledFileThatCannotBeReadFailsSilently) {
    fs::create_directories(dir / "GVAR");
    VarFile file = Marked(128);
    std::vector<int32_t> before = Values(file);
    EXPECT_EQ(file.LoadScrambled(dir / "GVAR"), VarFile::kFailed);
    // After kFailed, the errno condition stays readable through error().
    EXPECT_EQ(file.error(), std::errc::is_a_directory);
    EXPECT_EQ(Values(file), before);
}

TEST_F(VarFileTest, ScrambledLoadIgnoresTheTagAndSeedsWithTheFileLength) {
    // A file of another length is unscrambled with its own length as the seed: a long one gives
    // its first variables, a short one is padded with zero bytes.
    std::vector<int32_t> many = VarValues(5000, -77, 12345);
    std::vector<int32_t> few = VarValues(32, 1, 1);
    std::vector<int32_t> fewThenTrailingByte = few;
    // The RVAR image's trailing byte 0x11 sits at offset 4 + 4 × 32 = 132. With zero bytes padding
    // the rest, it reads as variable 32 with value 0x11.
    fewThenTrailingByte.push_back(0x11);
    struct Case {
        const char* name;
        std::string content;
        std::vector<int32_t> expected;
    } cases[] = {
        {"foreign tag", ScrambledVarImage("ABCD", VarValues(128, 9, 9)), VarValues(128, 9, 9)},
        {"long file", ScrambledVarImage("GVAR", many), std::vector<int32_t>(many.begin(), many.begin() + 128)},
        {"short file", ScrambledVarImage("RVAR", few, 0x11), fewThenTrailingByte},
        {"empty file", "", {}},
        {"single zero byte", std::string(1, '\0'), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case expects 128 variables: what the file does not reach is 0, and a longer file
        // gives only its first 128.
        c.expected.resize(128, 0);
        VarFile file = Marked(128);
        EXPECT_EQ(file.LoadScrambled(Write("GVAR", c.content)), 0);
        EXPECT_EQ(Values(file), c.expected);
    }
}

TEST_F(VarFileTest, ChangeListsOfAnyOfTheThreeTagsAreRead) {
    std::vector<ChangeRecord> records = {{7, 1, -2}, {1, 5, 0x0F0F0F0F}, {127, 6, INT32_MIN}, {65535, 9, 1}};
    std::vector<VarChange> expected = {{7, 1, -2}, {1, 5, 0x0F0F0F0F}, {127, 6, INT32_MIN}, {65535, 9, 1}};
    for (const char* tag : {"FCFG", "GCFG", "RCFG"}) {
        SCOPED_TRACE(tag);
        VarFile file(128);
        // Bytes after the counted records are ignored, and LoadChanges does not set path(). This
        // is why the round-trip test can load a list after the variable file and still save to the
        // variable file.
        EXPECT_EQ(file.LoadChanges(Write("list", ChangeListImage(tag, records) + "trailing bytes")), 0);
        EXPECT_EQ(file.changes(), expected);
        EXPECT_TRUE(file.path().empty());
    }
    VarFile file(128);
    ASSERT_EQ(file.LoadChanges(Write("list", ChangeListImage("GCFG", records))), 0);
    // An empty list replaces the four changes loaded before rather than adding to them.
    EXPECT_EQ(file.LoadChanges(Write("none", ChangeListImage("GCFG", {}))), 0);
    EXPECT_TRUE(file.changes().empty());
}

TEST_F(VarFileTest, ChangeListRefusals) {
    std::vector<ChangeRecord> two = {{1, 1, 1}, {2, 1, 2}};
    std::string header = ChangeListImage("GCFG", {});
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        fs::path path;
        int expected = VarFile::kRejected;
    } cases[] = {
        {"missing", dir / "missing"},
        // There, but cannot be read. (Once rejected like a missing file.)
        {"folder", dir / "folder", VarFile::kFailed},
        {"variable-file tag", Write("var", ChangeListImage("GVAR", two))},
        {"tag in small letters", Write("lower", ChangeListImage("gcfg", two))},
        {"header cut short", Write("header", header.substr(0, 11))},
        {"fewer records than counted", Write("few", ChangeListImage("GCFG", two, 3))},
        {"last record cut short", Write("cut", ChangeListImage("GCFG", two).substr(0, 12 + 23))},
        {"count far beyond the file", Write("huge", ChangeListImage("GCFG", two, 65535))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarFile file(128);
        // A list is loaded first so that each refusal can be seen to keep it, leaving the changes
        // at {3, 1, 3}. In the cases, "last record cut short" keeps 35 of 36 bytes, and "huge"
        // counts 65535 records against two.
        ASSERT_EQ(file.LoadChanges(Write("previous", ChangeListImage("RCFG", {{3, 1, 3}}))), 0);
        EXPECT_EQ(file.LoadChanges(c.path), c.expected);
        EXPECT_EQ(file.changes(), (std::vector<VarChange>{{3, 1, 3}}));
    }
}

// Operation 1 sets, 5 ANDs and 6 ORs, and any other operation leaves the variable alone. Game mode
// 2 sends index 1 to 5 and mode 3 sends it to 9. Indices at or past the count are skipped. The
// "file order" case traces 0xFF, then & 0x0F = 0x0F, then | 0x30 = 0x3F, and the "and" case gives
// 3 & 0x0C = 0.
TEST_F(VarFileTest, ApplyChanges) {
    struct Case {
        const char* name;
        int count;
        int gameMode;
        std::vector<ChangeRecord> records;
        std::vector<std::pair<int, int32_t>> expected;  // variables that differ from their start value
    } cases[] = {
        {"set", 128, 0, {{3, 1, 42}}, {{3, 42}}},
        {"and", 128, 0, {{3, 5, 0x0C}}, {{3, 0x0C & 3}}},
        {"or", 128, 0, {{3, 6, 0x100}}, {{3, 0x103}}},
        {"other operations do nothing", 128, 0, {{3, 0, 1}, {3, 2, 1}, {3, 4, 1}, {3, 7, 1}, {3, 65535, 1}}, {}},
        {"file order", 128, 0, {{4, 1, 0xFF}, {4, 5, 0x0F}, {4, 6, 0x30}}, {{4, 0x3F}}},
        {"game mode 1 keeps index 1", 32, 1, {{1, 1, 7}}, {{1, 7}}},
        {"game mode 0 keeps index 1", 32, 0, {{1, 1, 7}}, {{1, 7}}},
        {"game mode 2 moves index 1 to 5", 32, 2, {{1, 1, 7}}, {{5, 7}}},
        {"game mode 3 moves index 1 to 9", 32, 3, {{1, 1, 7}}, {{9, 7}}},
        {"game mode 2 moves no other index", 32, 2, {{2, 1, 7}, {5, 1, 8}}, {{2, 7}, {5, 8}}},
        // A moved AND or OR combines with the variable it acts on, not with variable 1.
        {"moved and", 32, 2, {{1, 5, 0x3C}}, {{5, 5 & 0x3C}}},
        {"moved or", 32, 3, {{1, 6, 0x40}}, {{9, 9 | 0x40}}},
        {"index at count is skipped", 32, 0, {{32, 1, 1}, {65535, 1, 1}}, {}},
        {"last index in range", 32, 0, {{31, 1, -1}}, {{31, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarFile file(c.count);
        std::vector<int32_t> expected = VarValues(c.count, 0, 1);  // variable i starts as i
        for (int i = 0; i < c.count; ++i) file.SetValue(i, expected[static_cast<size_t>(i)]);
        // Only the indices a case lists are overwritten; every other variable must still equal its
        // index.
        for (auto [index, value] : c.expected) expected[static_cast<size_t>(index)] = value;
        ASSERT_EQ(file.LoadChanges(Write("list", ChangeListImage("RCFG", c.records))), 0);
        EXPECT_EQ(file.ApplyChanges(c.gameMode), 0);
        EXPECT_EQ(Values(file), expected);
    }
}

TEST_F(VarFileTest, SaveFailuresAreReported) {
    VarFile unloaded(64);
    // An object that no load has given a path cannot save.
    EXPECT_EQ(unloaded.Save("FVAR", false), VarFile::kCannotCreate);

    VarFile inMissingFolder(32);
    // The scrambled load of a missing path succeeds and keeps that path. Save then fails without
    // creating the missing folders.
    inMissingFolder.LoadScrambled(dir / "no/such/RVAR");
    EXPECT_EQ(inMissingFolder.Save("RVAR", true), VarFile::kCannotCreate);
    EXPECT_FALSE(fs::exists(dir / "no"));

    fs::create_directories(dir / "GVAR");
    VarFile onFolder(128);
    // The plain load fails on the folder but keeps its path, and Save cannot create a file where a
    // folder stands.
    onFolder.LoadPlain(dir / "GVAR");
    EXPECT_EQ(onFolder.Save("GVAR", true), VarFile::kCannotCreate);
}

TEST_F(VarFileTest, SaveWritesTheTagItIsGiven) {
    std::vector<int32_t> values = VarValues(32, 5, 5);
    // The image carries the tag XXXX, which the scrambled load ignores. Save writes RVAR in its
    // place, so the file then equals an RVAR image of the same values.
    fs::path path = Write("RVAR", ScrambledVarImage("XXXX", values));
    VarFile file(32);
    ASSERT_EQ(file.LoadScrambled(path), 0);
    ASSERT_EQ(file.Save("RVAR", true), 0);
    EXPECT_EQ(ReadFile(path), ScrambledVarImage("RVAR", values));
}

}  // namespace
}  // namespace tw
