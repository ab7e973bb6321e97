/*
 * Tests the tab-separated custom list: ParseCustomList fills a MediaEntryList from text,
 * FormatCustomList turns one back into CRLF-ended lines, and ReadCustomList and WriteCustomList do
 * the same with the CUS.CFG file under ZEPH-Q/APP/DATA/P of a media folder. Entries are matched by
 * field position, so an empty field, a stray tab or a line break inside a text would shift or
 * split a line; several tests check that what is written reads back as the same list. Entry gives
 * every entry the same label and name texts, so a whole entry can be compared after a round trip.
 */
#include "media/CustomList.h"

#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Passed as the depUnits argument of every parse in this file; FieldsAndTheirDefaults expects it
// in place of a units value of 20 on a PLAYMODE1 "Feature demonstration" line.
constexpr int kDepUnits = 7;

// Starts from an empty list, so its header text and entries come only from `text`.
MediaEntryList Parse(std::string_view text) {
    MediaEntryList list;
    ParseCustomList(text, list, kDepUnits);
    return list;
}

// Fields not set here keep MediaEntry's defaults, editState among them, and the fixed texts make
// each written line read "type\tL2\tLabel\tN2\tName\t...".
MediaEntry Entry(std::string type, int32_t units, int32_t fp = 0, int32_t sp = 0, int32_t flag = 0) {
    MediaEntry e;
    e.typeName = std::move(type);
    e.typeLabelLang2 = "L2";
    e.typeLabelOther = "Label";
    e.nameLang2 = "N2";
    e.nameOther = "Name";
    e.customUnits = units;
    e.fpUnits = fp;
    e.spLevel = sp;
    e.rvarSkipFlag = flag;
    return e;
}

TEST(CustomList, HeaderOnlyReadsAndWritesBack) {
    // The header's second field becomes headerText and gives no entry; the four "null" fields are
    // written back unchanged, ending in "\r\n" even though the input ended in "\n".
    auto list = Parse("KAVOWARE\tX\tnull\tnull\tnull\tnull\n");
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.headerText, "X");
    EXPECT_EQ(FormatCustomList(list), "KAVOWARE\tX\tnull\tnull\tnull\tnull\r\n");
}

TEST(CustomList, FieldsAndTheirDefaults) {
    auto list = Parse(
        "KAVOWARE\tH\tnull\tnull\tnull\tnull\r\n"
        "DANCE\ta\tb\tc\td\t3\r\n"                       // six fields: the rest is 0
        "DANCE\t\tb\tc\td\t3\t1\n"                         // a run of tabs is one separator
        "/BOOT\ta\tb\tc\td\t1\t2\t3\t4\n"                  // comment
        "SP\ta\tb\tc\t5\n"                                 // five fields: skipped
        "SP\ta\tb\tc\td\t-2\tx\t+9\t 12junk\n"             // numbers like the C library's
        "PLAYMODE1\ta\tb\tc\tFeature demonstration\t20\n"  // depUnits
        "PLAYMODE1\ta\tb\tc\tFeature demonstration\t21\n");
    EXPECT_EQ(list.headerText, "H");
    // Seven data lines give five entries: the '/' comment line and the five-field SP line are
    // dropped.
    ASSERT_EQ(list.entries.size(), 5u);
    const auto& six = list.entries[0];
    EXPECT_EQ(six.typeName, "DANCE");
    EXPECT_EQ(six.nameOther, "d");
    EXPECT_EQ((std::array{six.customUnits, six.fpUnits, six.spLevel, six.rvarSkipFlag, six.editState}),
              (std::array{3, 0, 0, 0, 0}));
    // The empty second field disappears, so every later field moves one place left: "d" lands in
    // nameLang2, the text "3" in nameOther and 1 in customUnits.
    const auto& merged = list.entries[1];
    EXPECT_EQ(merged.typeLabelLang2, "b");
    EXPECT_EQ(merged.nameOther, "3");
    EXPECT_EQ(merged.customUnits, 1);
    // "-2" gives -2, "x" gives 0, "+9" gives 9, and " 12junk" gives 12: leading blanks and a sign
    // are accepted, trailing text is ignored, and no digits give 0.
    const auto& numbers = list.entries[2];
    EXPECT_EQ((std::array{numbers.customUnits, numbers.fpUnits, numbers.spLevel, numbers.rvarSkipFlag}),
              (std::array{-2, 0, 9, 12}));
    // Only the value 20 is replaced by depUnits; 21 on the same kind of line is kept.
    EXPECT_EQ(list.entries[3].customUnits, kDepUnits);
    EXPECT_EQ(list.entries[4].customUnits, 21);
}

TEST(CustomList, FileWithoutHeaderKeepsThePreviousHeaderText) {
    MediaEntryList list;
    list.headerText = "old";
    list.entries.push_back(Entry("BOOT", 1));
    ParseCustomList("BOOT\ta\tb\tc\td\t1\n", list, kDepUnits);
    EXPECT_EQ(list.headerText, "old");
    // One entry, not two: parsing replaces the entries even when the text has no header line.
    EXPECT_EQ(list.entries.size(), 1u);
}

TEST(CustomList, LongLinesAreReadInPieces) {
    // A 3000-character line is read as a 2047-character piece and the rest; the rest here is a
    // valid entry of its own.
    std::string filler(2047, 'x');
    // The first 2047 characters, all 'x', contain no tab and give no entry; the BOOT text after
    // them is parsed as its own line with 4 Custom Units.
    auto list = Parse(filler + "BOOT\ta\tb\tc\td\t4\n");
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].typeName, "BOOT");
    EXPECT_EQ(list.entries[0].customUnits, 4);
}

TEST(CustomList, WritingLeavesOutDeletedEntriesAndRoundTrips) {
    MediaEntryList list;
    list.headerText = "V2";
    list.entries = {Entry("BOOT", 1), Entry("DANCE", 3, 2, 0, 1), Entry("SP", 2, 0, 5)};
    // The DANCE entry is marked DELETE_ITEM, so the expected text below has no DANCE line.
    list.entries[1].editState = DELETE_ITEM;
    std::string text = FormatCustomList(list);
    // The nine fields are written in this order: type, two labels, two names, Custom Units, FP
    // Units, SP level and the skip flag.
    EXPECT_EQ(text,
              "KAVOWARE\tV2\tnull\tnull\tnull\tnull\r\n"
              "BOOT\tL2\tLabel\tN2\tName\t1\t0\t0\t0\r\n"
              "SP\tL2\tLabel\tN2\tName\t2\t0\t5\t0\r\n");
    auto back = Parse(text);
    // Removing the deleted entry makes the list equal to what reads back, editState included.
    list.entries.erase(list.entries.begin() + 1);
    EXPECT_EQ(back, list);
}

TEST(CustomList, TextsThatWouldBreakTheLineStillGiveNineFields) {
    MediaEntryList list;
    list.headerText = "";
    MediaEntry odd = Entry("DANCE", 3, 1, 2, 1);
    odd.typeLabelLang2 = "";
    odd.nameOther = "a\tb\r\nc";
    list.entries = {odd};
    // An empty text is written as a single space and tab, CR and LF each become a space; otherwise
    // the line would lose fields or split: "a\tb\r\nc" reads back as "a b  c".
    auto back = Parse(FormatCustomList(list));
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].typeLabelLang2, " ");
    EXPECT_EQ(back.entries[0].nameOther, "a b  c");
    EXPECT_EQ((std::array{back.entries[0].customUnits, back.entries[0].fpUnits, back.entries[0].spLevel,
                          back.entries[0].rvarSkipFlag}),
              (std::array{3, 1, 2, 1}));
    // The written text reads back as itself.
    EXPECT_EQ(FormatCustomList(back), FormatCustomList(Parse(FormatCustomList(back))));
}

TEST(CustomList, TypeNameThatStartsLikeACommentReadsBackAsAnEntry) {
    // A package's keyword is any text: one that starts with '/' still makes an entry that counts.
    MediaEntryList list;
    list.headerText = "HEAD";
    list.entries = {Entry("/X", 4, 1), Entry("DANCE", 2)};
    EXPECT_EQ(Parse(FormatCustomList(list)), list);
    // As the reader takes such a line from any CUS.CFG: after a tab, '/' starts no comment.
    EXPECT_EQ(Parse("\t/X\tL2\tLabel\tN2\tName\t4\t1\t0\t0\n").entries, (std::vector{Entry("/X", 4, 1)}));
}

TEST(CustomList, ReadAndWriteOnAMedia) {
    TempDir media;
    WriteFile(media / "ZEPH-Q/APP/DATA/P/CUS.CFG", "KAVOWARE\tH\tnull\tnull\tnull\tnull\r\nBOOT\ta\tb\tc\td\t1\r\n");
    MediaEntryList list;
    ASSERT_TRUE(ReadCustomList(media.path(), list, kDepUnits));
    list.entries.push_back(Entry("ALARM", 2));
    RecordingMessages recorder;
    ASSERT_TRUE(WriteCustomList(media.path(), list, recorder));
    EXPECT_EQ(ReadFile(media / "ZEPH-Q/APP/DATA/P/CUS.CFG"), FormatCustomList(list));
    // The write leaves no "CUS.CFG.tw-new" file beside CUS.CFG.
    EXPECT_FALSE(fs::exists(media / "ZEPH-Q/APP/DATA/P/CUS.CFG.tw-new"));

    MediaEntryList none;
    none.entries.push_back(Entry("X", 1));
    // An empty media path fails and still empties the entries.
    EXPECT_FALSE(ReadCustomList({}, none, kDepUnits));
    EXPECT_TRUE(none.entries.empty());
    EXPECT_FALSE(ReadCustomList(media / "missing", none, kDepUnits));
}

TEST(CustomList, WriteFailureShowsTheSystemTextOnce) {
    TempDir media;  // no ZEPH-Q folder: the file cannot be created
    RecordingMessages recorder;
    // The media folder exists but has no ZEPH-Q folder, so the write fails and records one
    // SystemError.
    EXPECT_FALSE(WriteCustomList(media.path(), MediaEntryList{}, recorder));
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].kind, RecordingMessages::Kind::SystemError);
    // With an empty path the write fails without recording another message.
    EXPECT_FALSE(WriteCustomList({}, MediaEntryList{}, recorder));
    EXPECT_EQ(recorder.entries.size(), 1u);
}

}  // namespace
}  // namespace tw
