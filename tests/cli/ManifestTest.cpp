// Reading package manifests: what a well-formed one gives, and the fault and line of each bad one.

#include <gtest/gtest.h>

#include <string>

#include "cli/ManifestSyntax.h"
#include "cli/PackageManifest.h"
#include "support/TempDir.h"

namespace tw::cli {
namespace {

using test::TempDir;
using test::WriteFile;

constexpr std::string_view kHeader = "regionWord 3\ncustomVersion 2\ntypeKeyword DANCE\n";

// A UTF-8 byte order mark and CRLF line ends are accepted, '#' starts a comment even after a
// value, numbers may be hexadecimal or carry a sign, and the Lang2 texts are stored in Shift_JIS
// while the Other texts are stored in Windows-1252.
TEST(PackageManifest, ReadsHeaderFieldsInTheirStoredEncoding) {
    ManifestError error;
    auto manifest = ParsePackageManifest(
        "\xEF\xBB\xBF# a comment line\r\n"
        "regionWord      0x2        # hexadecimal\r\n"
        "customVersion   -1\n"
        "customVersion2  +2\n"
        "typeKeyword     PLAYMODE1\n"
        "typeLabelLang2  \"ゲーム\"\n"
        "typeLabelOther  \"Caf\u00e9 \\\"Noir\\\"\"\n"
        "nameLang2       日本語\n"
        "nameOther       \"\"\n"
        "spLevel         65535\n"
        "customUnits     -32768\n"
        "fpUnits         32767\n"
        "rvarSkipFlag    1\n",
        error);
    // On failure the assertion prints the error's line and message.
    ASSERT_TRUE(manifest) << error.line << ": " << error.message;
    const PackageHeaderFields& h = manifest->header;
    EXPECT_EQ(h.regionWord, 2);
    EXPECT_EQ(h.customVersion, -1);
    EXPECT_EQ(h.customVersion2, 2);
    EXPECT_EQ(h.typeKeyword, "PLAYMODE1");
    EXPECT_EQ(h.typeLabelLang2, "\x83\x51\x81\x5B\x83\x80");  // Shift_JIS
    // Inside quotes \" stands for a quote character.
    EXPECT_EQ(h.typeLabelOther, "Caf\xE9 \"Noir\"");          // Windows-1252
    EXPECT_EQ(h.nameLang2, "\x93\xFA\x96\x7B\x8C\xEA");
    // An empty quoted text gives an empty field.
    EXPECT_EQ(h.nameOther, "");
    EXPECT_EQ(h.spLevel, 65535);
    // customUnits and fpUnits are read at the two ends of -32768 to 32767, the range the
    // bad-manifest cases name for customUnits.
    EXPECT_EQ(h.customUnits, -32768);
    EXPECT_EQ(h.fpUnits, 32767);
    EXPECT_EQ(h.rvarSkipFlag, 1);
    // A manifest of header lines only has no members.
    EXPECT_TRUE(manifest->members.empty());
}

// A member line reads "member ACTION PATH", then optionally file SOURCE, text TEXT, archive, or
// changes with an optional tag; archive members take indented entry lines and change lists take
// set, and or lines.
TEST(PackageManifest, ReadsMembersWithTheirDataArchivesAndChangeLists) {
    ManifestError error;
    auto manifest = ParsePackageManifest(std::string(kHeader) +
                                             "member copy ZEPH-Q\\A.TXT file \"my files/a.txt\"\n"
                                             "member 7 \"ZEPH-Q\\\\WITH SPACE.TXT\" text \"line\\r\\n\\x00\\xFF\"\n"
                                             "member delete ZEPH-Q\\GONE.TXT\n"
                                             "member merge ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA archive\n"
                                             "  entry a\\b.snd file b.snd info 0xFFFFFFFF\n"
                                             "  entry \"with space\" info 7 text x\n"
                                             "member rvar ZEPH-Q\\APP\\DATA\\P\\RVAR changes GCFG\n"
                                             "  set 31 -1\n"
                                             "  and 1 0xFFFFFFFD\n"
                                             "  or 0 -2147483648\n"
                                             "member fvar ZEPH-Q\\APP\\DATA\\P\\FVAR changes\n",
                                         error);
    ASSERT_TRUE(manifest) << error.line << ": " << error.message;
    const auto& m = manifest->members;
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].action, 1);
    EXPECT_EQ(m[0].line, 4);
    EXPECT_EQ(m[0].path, "ZEPH-Q\\A.TXT");
    EXPECT_EQ(m[0].source.kind, DataSource::Kind::File);
    EXPECT_EQ(m[0].source.value, "my files/a.txt");
    // An action may also be written as a number.
    EXPECT_EQ(m[1].action, 7);
    // Inside quotes a doubled backslash stands for one, while unquoted paths keep their single
    // backslashes as they are.
    EXPECT_EQ(m[1].path, "ZEPH-Q\\WITH SPACE.TXT");
    // The escapes \r, \n, \x00 and \xFF each become one byte; the explicit length 8 keeps the NUL
    // and the byte after it in the expected string.
    EXPECT_EQ(m[1].source.value, std::string("line\r\n\0\xFF", 8));
    // delete is action 8 and takes no data source.
    EXPECT_EQ(m[2].action, 8);
    EXPECT_EQ(m[2].source.kind, DataSource::Kind::None);
    EXPECT_EQ(m[3].form, ManifestMember::Form::Archive);
    ASSERT_EQ(m[3].entries.size(), 2u);
    EXPECT_EQ(m[3].entries[0].name, "a\\b.snd");
    // info takes the full unsigned 32-bit range, up to 0xFFFFFFFF.
    EXPECT_EQ(m[3].entries[0].info, 0xFFFFFFFFu);
    EXPECT_EQ(m[3].entries[1].name, "with space");
    EXPECT_EQ(m[3].entries[1].info, 7u);
    EXPECT_EQ(m[3].entries[1].source.value, "x");
    EXPECT_EQ(m[4].form, ManifestMember::Form::Changes);
    EXPECT_EQ(m[4].tag, "GCFG");
    // Operands keep their 32-bit pattern: 0xFFFFFFFD, above INT32_MAX, is stored as the int32 with
    // the same bits, and -2147483648 is INT32_MIN.
    EXPECT_EQ(m[4].changes, (std::vector<VarChange>{{31, VarChange::kSet, -1},
                                                    {1, VarChange::kAnd, static_cast<int32_t>(0xFFFFFFFD)},
                                                    {0, VarChange::kOr, INT32_MIN}}));
    // The tag follows the action unless the manifest names one.
    EXPECT_EQ(m[5].tag, "FCFG");
    EXPECT_TRUE(m[5].changes.empty());
}

// Each bad manifest must fail at the expected line with a message that contains the expected part.
TEST(PackageManifest, NamesTheLineAndTheFaultOfABadManifest) {
    // line is 0 where the fault is a missing header field rather than a line; for the size cases,
    // 126 x's plus one kana that takes two bytes in Shift_JIS make 128 bytes, one more than the
    // 127 that fit.
    struct Case {
        std::string text;
        int line;
        std::string message;  // a part of the message
    } cases[] = {
        {"regionWord 3\ncustomVersion 2\n", 0, "no typeKeyword"},
        {"typeKeyword DANCE\ncustomVersion 2\n", 0, "no regionWord"},
        {"regionWord 3\nregionWord 2\n", 2, "regionWord is given twice (first on line 1)"},
        {"regionWord 65536\n", 1, "regionWord must be a number from 0 to 65535"},
        {"regionWord -1\n", 1, "from 0 to 65535"},
        {"customUnits 40000\n", 1, "from -32768 to 32767"},
        {"customVersion two\n", 1, "not \"two\""},
        {"customVersion 2 3\n", 1, "takes one value"},
        {"nameOther Sample Dance\n", 1, "takes one value (put a text with blanks in quotes)"},
        {"custUnits 3\n", 1, "unknown word custUnits (a header field, member"},
        {"\n\nnameLang2 \"\u20AC\"\n", 3, "cannot be stored in Shift_JIS"},
        {"nameOther \"\u65E5\u672C\"\n", 1, "cannot be stored in Windows-1252"},
        {"nameOther \"\\xE9t\\xE9\"\n", 1, "(or is not UTF-8)"},
        {"nameOther \"a\\x00b\"\n", 1, "cannot hold a NUL byte"},
        {"nameOther " + std::string(128, 'x') + "\n", 1, "128 bytes in Windows-1252; at most 127 fit"},
        {"nameLang2 " + std::string(126, 'x') + "\u3042\n", 1, "128 bytes in Shift_JIS"},
        {"nameOther \"open\n", 1, "the quote is not closed"},
        {"nameOther \"a\\qb\"\n", 1, "unknown escape \\q"},
        {"nameOther \"a\\x4\"\n", 1, "\\x needs two hexadecimal digits"},
        {"nameOther \"a\"b\n", 1, "a closing quote must end its word"},
        {std::string(kHeader) + "member copy\n", 4, "member takes an action and a media path"},
        {std::string(kHeader) + "member paste A.TXT\n", 4, "unknown action paste (a number or one of copy, merge"},
        {std::string(kHeader) + "member copy ..\\A.TXT\n", 4, "must be a relative path of a file below the media root"},
        {std::string(kHeader) + "member copy C:\\A.TXT\n", 4, "relative path"},
        {std::string(kHeader) + "member copy \\A.TXT\n", 4, "relative path"},
        {std::string(kHeader) + "member copy ZEPH-Q\\\n", 4, "relative path"},
        {std::string(kHeader) + "member copy ZEPH-Q\\\u00C9.TXT\n", 4, "must be printable ASCII"},
        {std::string(kHeader) + "member copy " + std::string(128, 'p') + "\n", 4, "128 bytes long; at most 127 fit"},
        {std::string(kHeader) + "member copy A.TXT file\n", 4, "takes one value"},
        {std::string(kHeader) + "member copy A.TXT file \"\"\n", 4, "file needs a path"},
        {std::string(kHeader) + "member copy A.TXT data x\n", 4, "after the media path comes file SOURCE"},
        {std::string(kHeader) + "member copy A.ODA archive\n", 4, "goes with the action merge (2)"},
        {std::string(kHeader) + "member merge A.ODA archive extra\n", 4, "nothing may follow archive"},
        {std::string(kHeader) + "member merge GVAR changes\n", 4, "goes with the action fvar (13), gvar (14) or rvar (15)"},
        {std::string(kHeader) + "member gvar GVAR changes XCFG\n", 4, "must be FCFG, GCFG or RCFG"},
        {std::string(kHeader) + "entry a text x\n", 4, "entry belongs below a member described as an archive"},
        {std::string(kHeader) + "member copy A.TXT\n  entry a text x\n", 5, "entry belongs below"},
        {std::string(kHeader) + "member merge A.ODA archive\nregionWord 3\n", 5, "given twice"},
        {std::string(kHeader) + "member merge A.ODA archive\nnameOther x\n  entry a text x\n", 6, "entry belongs below"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a\n", 5, "needs its data"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a info 1\n", 5, "needs its data"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a text x text y\n", 5, "once"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a text x info\n", 5, "info takes a value"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a text x info 0x100000000\n", 5, "info must be a number from 0 to 4294967295"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry a text x\n  entry a text y\n", 6, "entry a is already in this archive (line 5)"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry " + std::string(128, 'e') + " text x\n", 5, "at most 127 fit"},
        {std::string(kHeader) + "member merge A.ODA archive\n  entry \"\" text x\n", 5, "the entry name is empty"},
        {std::string(kHeader) + "set 1 2\n", 4, "set belongs below a member described as a change list"},
        {std::string(kHeader) + "member gvar GVAR changes\n  set 1\n", 5, "takes a variable index and an operand"},
        {std::string(kHeader) + "member gvar GVAR changes\n  set 128 1\n", 5, "variable 128 is beyond the 128 variables of GVAR"},
        {std::string(kHeader) + "member fvar FVAR changes\n  or 64 1\n", 5, "beyond the 64 variables of FVAR"},
        {std::string(kHeader) + "member rvar RVAR changes\n  and 32 1\n", 5, "beyond the 32 variables of RVAR"},
        {std::string(kHeader) + "member gvar GVAR changes\n  set -1 1\n", 5, "the variable index must be a number from 0 to 65535"},
        {std::string(kHeader) + "member gvar GVAR changes\n  set 1 0x100000000\n", 5, "the operand must be a number from -2147483648 to 4294967295"},
        {std::string(kHeader) + "member gvar GVAR changes\n  set 1 -2147483649\n", 5, "the operand must be a number"},
    };
    // The cases also show that header fields may follow members and still count as given twice,
    // and that a header line after an archive member ends its entry list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ManifestError error;
        // The parser returns an empty optional on failure and fills error.
        EXPECT_FALSE(ParsePackageManifest(c.text, error).has_value());
        EXPECT_EQ(error.line, c.line);
        // Only a part of each message is compared, found anywhere in it.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(PackageManifest, ReportsASourceThatCannotBeReadAtItsLine) {
    TempDir dir;
    WriteFile(dir / "there.snd", "x");
    ManifestError error;
    auto manifest = ParsePackageManifest(std::string(kHeader) +
                                             "member copy A.TXT file there.snd\n"
                                             "member merge A.ODA archive\n"
                                             "  entry a file there.snd\n"
                                             "  entry b file missing.snd\n",
                                         error);
    ASSERT_TRUE(manifest);
    EXPECT_FALSE(BuildPackageMembers(*manifest, dir.path(), dir / "scratch", error).has_value());
    EXPECT_EQ(error.line, 7);
    EXPECT_EQ(error.message, "cannot read missing.snd");
}

// A change list counts its records in 16 bits: the record beyond is a fault of its own line.
TEST(PackageManifest, AChangeListHoldsAtMost65535Records) {
    auto records = [](int count) {
        std::string text = std::string(kHeader) + "member gvar ZEPH-Q\\APP\\DATA\\P\\GVAR changes\n";
        for (int i = 0; i < count; ++i) text += "set 1 " + std::to_string(i) + "\n";
        return text;
    };
    ManifestError error;
    // 65535 set lines reach the limit exactly and still parse.
    auto full = ParsePackageManifest(records(65535), error);
    ASSERT_TRUE(full) << error.line << ": " << error.message;
    // No member reads a file, so any folder and an empty scratch path do.
    auto members = BuildPackageMembers(*full, ".", "", error);
    ASSERT_TRUE(members) << error.message;
    // The data is 12 bytes plus 12 per record: 12 + 12 × 65535 = 786432 bytes.
    EXPECT_EQ(members->at(0).data.size(), 12u + 12u * 65535u);

    EXPECT_FALSE(ParsePackageManifest(records(65536), error).has_value());
    EXPECT_EQ(error.line, 4 + 65536);
    EXPECT_EQ(error.message, "a change list holds at most 65535 records; this is one more (member on line 4)");

    // A manifest made in code, past the parser, is refused as well.
    full->members[0].changes.push_back(full->members[0].changes.back());
    EXPECT_FALSE(BuildPackageMembers(*full, ".", "", error).has_value());
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.message, "a change list holds at most 65535 records, not 65536");
}

// Each text, quoted by QuoteForManifest, must come back unchanged as the second token of a line
// whose trailing comment is dropped; the texts include the empty string, blanks, a leading hash or
// quote, backslashes, control characters, UTF-8 and an embedded NUL.
TEST(ManifestSyntax, QuotedTokensReadBackAsTheyWere) {
    for (std::string text : {std::string("plain"), std::string(""), std::string("two words"), std::string("#hash"),
                             std::string("q\"uote"), std::string("back\\slash and blank"), std::string("ctl\x01\x7F\t\r\n"),
                             std::string("\"start"), std::string("日本語 text"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(text);
        std::string error;
        auto tokens = SplitManifestLine("word " + QuoteForManifest(text) + " # comment", error);
        ASSERT_TRUE(tokens) << error;
        ASSERT_EQ(tokens->size(), 2u);
        EXPECT_EQ((*tokens)[1].text, text);
    }
    // Unquoted, a backslash is a plain character: media paths need no escapes.
    EXPECT_EQ(QuoteForManifest("ZEPH-Q\\MW\\DATA"), "ZEPH-Q\\MW\\DATA");
}

TEST(ManifestSyntax, NumbersAndActions) {
    // Numbers take an optional sign and a 0x or 0X prefix for hexadecimal, and fill the range of
    // int64.
    EXPECT_EQ(ParseManifestNumber("0x1F"), 31);
    EXPECT_EQ(ParseManifestNumber("-0X10"), -16);
    EXPECT_EQ(ParseManifestNumber("+7"), 7);
    EXPECT_EQ(ParseManifestNumber("9223372036854775807"), INT64_MAX);
    // Rejected: empty or sign-only text, a bare prefix, trailing or invalid digits, a decimal
    // point, INT64_MAX + 1 and a leading blank.
    for (const char* bad : {"", "-", "0x", "12a", "0xG", "1.5", "9223372036854775808", " 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseManifestNumber(bad).has_value());
    }
    // Each action from 1 to 15 reads back from its name, or from its number where it has no name.
    for (int32_t action = 1; action <= 15; ++action) {
        std::string_view name = ActionName(action);
        EXPECT_EQ(ParseAction(name.empty() ? std::to_string(action) : std::string(name)), action);
    }
    // Action 3 has no name, so a manifest must give it as a number.
    EXPECT_EQ(ActionName(3), "");
    // Numbers outside 1 to 15, negative ones too, are accepted as long as they fit an int32;
    // 2147483648 is INT32_MAX + 1.
    EXPECT_EQ(ParseAction("-2"), -2);
    EXPECT_FALSE(ParseAction("2147483648").has_value());
}

}  // namespace
}  // namespace tw::cli
