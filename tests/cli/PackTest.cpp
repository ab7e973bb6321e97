// pack: manifest -> package -> inspect, and what a bad manifest or output gives.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Inspect.h"
#include "cli/PackageManifest.h"
#include "engine/CustomDataPackage.h"
#include "engine/PackageDirectory.h"
#include "support/ArchiveBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw::cli {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The explicit length 13 keeps the leading NUL, and the 0x01 and 0xFF bytes follow it. This member
// therefore checks that pack copies file bytes whole, without stopping at a NUL or treating the
// bytes as text.
const std::string kMusic = std::string("\0\x01\xFFRIFF music", 13);

// The gvar member names no tag, yet the expected bytes and inspect both show GCFG, so pack uses
// GCFG when none is given. The number 4294967295 is the decimal form of 0xFFFFFFFF, and it is
// expected back as that info word.
constexpr std::string_view kManifest = R"(# Every kind of statement a manifest has.
regionWord      3
customVersion   2
customVersion2  1
typeKeyword     DANCE
typeLabelLang2  "ダンス"
typeLabelOther  "Danse \"Française\""
nameLang2       サンプル
nameOther       "Sample Dance"
spLevel         4
customUnits     -2
fpUnits         3
rvarSkipFlag    1

member copy ZEPH-Q\MW\DATA\C\DANCE.TXT file "my files/dance.txt"
member copy ZEPH-Q\MW\DATA\C\NOTE.TXT text "two\nlines"
member delete ZEPH-Q\MW\DATA\C\OLD.TXT
member 12 ZEPH-Q\RAW.BIN text "raw"
member merge ZEPH-Q\MW\DATA\P\AUDIO.ODA archive
  entry dance\music.snd file music.snd info 0x10002
  entry "dance\\empty one" text ""
  entry dance\steps.mtn text "steps" info 4294967295
member gvar ZEPH-Q\APP\DATA\P\GVAR changes
  or 40 0x20
  set 20 -8
member rvar ZEPH-Q\APP\DATA\P\RVAR changes GCFG
  and 1 0xFFFFFFFE
)";

// A change list of the tests' builder with the bytes the program does not read set to 0, as the
// writer leaves them.
std::string ChangeList(std::string_view tag, const std::vector<test::ChangeRecord>& records) {
    // This assumes the image is at least 12 bytes long and a whole number of 12-byte units: a
    // 12-byte head whose bytes 6 to 11 are cleared, then 12-byte records whose last four bytes are
    // cleared. Two gvar records thus give 12 + 2*12 = 36 bytes and one rvar record gives 24, the
    // sizes expected in the directory below.
    std::string bytes = test::ChangeListImage(tag, records);
    std::fill(bytes.begin() + 6, bytes.begin() + 12, '\0');
    for (std::size_t at = 12; at < bytes.size(); at += 12) std::fill(bytes.begin() + at + 8, bytes.begin() + at + 12, '\0');
    return bytes;
}

// The statements of an inspect output, comments and blank lines left out.
std::vector<std::string> Statements(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // A comment after a statement is set off by two spaces and '#', so a '#' inside a value
        // with one space before it survives. When the comment marker is absent, find gives npos
        // and substr keeps the whole line; indented entry lines keep their indentation.
        line = line.substr(0, line.find("  #"));
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

class Pack : public ::testing::Test {
protected:
    // The file sources the manifest names are written beside it in src. dance.txt ends in CRLF, so
    // its 8 bytes also show that pack converts no line endings.
    Pack() {
        WriteFile(dir / "src/PACKAGE.manifest", kManifest);
        WriteFile(dir / "src/my files/dance.txt", "Dance!\r\n");
        WriteFile(dir / "src/music.snd", kMusic);
    }

    fs::path manifest() const { return dir / "src/PACKAGE.manifest"; }
    fs::path output() const { return dir / "DANCE.ADD"; }

    TempDir dir;
};

TEST_F(Pack, ThePackageHoldsEveryFieldAndMemberByteForByte) {
    std::string error;
    ASSERT_TRUE(PackManifest(manifest(), output(), error)) << error;

    CustomDataPackage package;
    ASSERT_EQ(package.ReadHeader(output()), 0);
    EXPECT_EQ(package.RegionWord(), 3);
    EXPECT_EQ(package.CustomVersion(), 2);
    EXPECT_EQ(package.CustomVersion2(), 1);
    EXPECT_EQ(package.TypeKeyword(), "DANCE");
    EXPECT_EQ(package.TypeLabel(2), "\x83\x5F\x83\x93\x83\x58");  // ダンス in Shift_JIS
    EXPECT_EQ(package.TypeLabel(3), "Danse \"Fran\xE7" "aise\"");  // Windows-1252
    EXPECT_EQ(package.PackageName(2), "\x83\x54\x83\x93\x83\x76\x83\x8B");
    EXPECT_EQ(package.PackageName(3), "Sample Dance");
    EXPECT_EQ(package.SpLevel(), 4);
    EXPECT_EQ(package.CustomUnits(), -2);
    EXPECT_EQ(package.FpUnits(), 3);
    EXPECT_EQ(package.RvarSkipFlag(), 1);

    std::ifstream file(output(), std::ios::binary);
    // The member directory starts right after the fixed-size header. The members' data follows it
    // in directory order, so reading each entry's size in turn walks the members.
    file.seekg(static_cast<std::streamoff>(kPackageHeaderSize));
    std::vector<PackageDirectoryEntry> directory;
    // The second argument is the number of bytes after the header, which bounds how far the
    // directory reader may read.
    ASSERT_TRUE(ReadPackageDirectory(file, fs::file_size(output()) - kPackageHeaderSize, package.MemberCount(), directory));
    std::vector<std::pair<PackageDirectoryEntry, std::string>> members;
    for (const auto& entry : directory) {
        std::string data(entry.size, '\0');
        file.read(data.data(), static_cast<std::streamsize>(data.size()));
        members.emplace_back(entry, data);
    }
    // Entries keep the manifest's order. The empty text entry gives no info word, so its info is
    // 0.
    const std::string archive = test::MakeOdaArchive(
        {{"dance\\music.snd", kMusic, 0x10002}, {"dance\\empty one", "", 0}, {"dance\\steps.mtn", "steps", 0xFFFFFFFF}});
    // NOTE.TXT is 9 bytes because the quoted \n became one newline byte. The delete member carries
    // no data. The raw member keeps the number 12 from the manifest as its action, and the copy,
    // merge, gvar and rvar statements map to 1, 2, 14 and 15. The records {40, 6, 0x20}, {20, 1,
    // -8} and {1, 5, -2} are the encoded forms of the manifest's or, set and and lines.
    const std::vector<std::pair<PackageDirectoryEntry, std::string>> expected = {
        {{1, "ZEPH-Q\\MW\\DATA\\C\\DANCE.TXT", 8}, "Dance!\r\n"},
        {{1, "ZEPH-Q\\MW\\DATA\\C\\NOTE.TXT", 9}, "two\nlines"},
        {{8, "ZEPH-Q\\MW\\DATA\\C\\OLD.TXT", 0}, ""},
        {{12, "ZEPH-Q\\RAW.BIN", 3}, "raw"},
        {{2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", static_cast<uint32_t>(archive.size())}, archive},
        {{14, "ZEPH-Q\\APP\\DATA\\P\\GVAR", 36}, ChangeList("GCFG", {{40, 6, 0x20}, {20, 1, -8}})},
        {{15, "ZEPH-Q\\APP\\DATA\\P\\RVAR", 24}, ChangeList("GCFG", {{1, 5, -2}})},
    };
    EXPECT_EQ(members, expected);
    // Nothing follows the last member.
    EXPECT_EQ(file.peek(), std::char_traits<char>::eof());
}

TEST_F(Pack, InspectShowsTheManifestsFieldsAndStatementsAgain) {
    std::string error;
    ASSERT_TRUE(PackManifest(manifest(), output(), error)) << error;
    std::ostringstream shown;
    ASSERT_TRUE(InspectFile(output(), shown, error)) << error;

    // The header part of the output reads back as the same header fields.
    std::string text = shown.str();
    // Everything before the first member line must itself parse as a manifest, so the header
    // inspect prints is valid manifest syntax that can be packed again.
    std::string header = text.substr(0, text.find("\nmember "));
    ManifestError fault;
    auto original = ParsePackageManifest(kManifest, fault);
    auto again = ParsePackageManifest(header, fault);
    ASSERT_TRUE(original && again) << fault.line << ": " << fault.message << "\n" << header;
    const PackageHeaderFields& a = original->header;
    const PackageHeaderFields& b = again->header;
    // std::tie compares all twelve header fields in one assertion, and a failure prints both whole
    // tuples.
    EXPECT_EQ(std::tie(a.regionWord, a.customVersion, a.customVersion2, a.typeKeyword, a.typeLabelLang2, a.typeLabelOther,
                       a.nameLang2, a.nameOther, a.spLevel, a.customUnits, a.fpUnits, a.rvarSkipFlag),
              std::tie(b.regionWord, b.customVersion, b.customVersion2, b.typeKeyword, b.typeLabelLang2, b.typeLabelOther,
                       b.nameLang2, b.nameOther, b.spLevel, b.customUnits, b.fpUnits, b.rvarSkipFlag));

    std::vector<std::string> statements = Statements(text);
    std::vector<std::string> members(std::find_if(statements.begin(), statements.end(),
                                                  [](const std::string& s) { return s.starts_with("member "); }),
                                     statements.end());
    // Inspect prints each statement without its data source: no file or text part. Info words and
    // masks appear as eight hex digits, and the GVAR line shows the GCFG tag pack supplied.
    EXPECT_EQ(members, (std::vector<std::string>{
                           "member copy ZEPH-Q\\MW\\DATA\\C\\DANCE.TXT",
                           "member copy ZEPH-Q\\MW\\DATA\\C\\NOTE.TXT",
                           "member delete ZEPH-Q\\MW\\DATA\\C\\OLD.TXT",
                           "member 12 ZEPH-Q\\RAW.BIN",
                           "member merge ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA archive",
                           "  entry dance\\music.snd info 0x00010002",
                           "  entry \"dance\\\\empty one\" info 0x00000000",
                           "  entry dance\\steps.mtn info 0xFFFFFFFF",
                           "member gvar ZEPH-Q\\APP\\DATA\\P\\GVAR changes GCFG",
                           "  or 40 0x00000020",
                           "  set 20 -8",
                           "member rvar ZEPH-Q\\APP\\DATA\\P\\RVAR changes GCFG",
                           "  and 1 0xFFFFFFFE",
                       }));
    // Text data appears only inside a comment, escaped and with its byte count, so Statements
    // drops it from the list above.
    EXPECT_NE(text.find("# action 1, 9 bytes: \"two\\nlines\""), std::string::npos) << text;
}

TEST_F(Pack, ABadManifestNamesItsLineAndWritesNothing) {
    WriteFile(manifest(), "regionWord 3\ncustomVersion 2\ntypeKeyword DANCE\nmember copy A.TXT file gone.txt\n");
    WriteFile(output(), "previous package");
    std::string error;
    EXPECT_FALSE(PackManifest(manifest(), output(), error));
    EXPECT_EQ(error, manifest().string() + ":4: cannot read gone.txt");
    EXPECT_EQ(ReadFile(output()), "previous package");

    WriteFile(manifest(), "regionWord 3\n");
    EXPECT_FALSE(PackManifest(manifest(), output(), error));
    // A missing header field concerns the whole manifest, so this error names the file but no
    // line.
    EXPECT_EQ(error, manifest().string() + ": the manifest gives no customVersion");

    EXPECT_FALSE(PackManifest(dir / "none.manifest", output(), error));
    EXPECT_EQ(error, (dir / "none.manifest").string() + ": cannot read the manifest");
}

TEST_F(Pack, TooManyChangeRecordsAreAFaultOfTheManifest) {
    std::string text = "regionWord 3\ncustomVersion 2\ntypeKeyword DANCE\nmember fvar ZEPH-Q\\APP\\DATA\\P\\FVAR changes\n";
    for (int i = 0; i < 65536; ++i) text += "  or 2 0x1\n";
    WriteFile(manifest(), text);
    std::string error;
    EXPECT_FALSE(PackManifest(manifest(), output(), error));
    EXPECT_EQ(error, manifest().string() + ":65540: a change list holds at most 65535 records; this is one more (member on line 4)");
    // Failing here must not leave a partial package behind.
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Pack, AnOutputThatCannotBeWrittenIsReported) {
    std::string error;
    // pack does not create missing parent folders, so the write fails and the error names the
    // output path.
    EXPECT_FALSE(PackManifest(manifest(), dir / "no/such/folder/P.ADD", error));
    EXPECT_EQ(error, (dir / "no/such/folder/P.ADD").string() + ": cannot write the package");
}

TEST(PackCommand, WrongWordsAreAUsageError) {
    // pack needs exactly two words, the manifest and the output; zero, one or three words give the
    // usage exit code.
    EXPECT_EQ(RunPack({}), kExitUsage);
    EXPECT_EQ(RunPack({"only-one"}), kExitUsage);
    EXPECT_EQ(RunPack({"a", "b", "c"}), kExitUsage);
}

}  // namespace
}  // namespace tw::cli
