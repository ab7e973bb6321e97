// Paths that are not UTF-8 (folders named in Shift_JIS or Latin-1 on Linux) travel from the command
// line to the file system byte for byte, JSON gives them back exactly, and what a package says
// cannot forge lines of the text output.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliRun.h"
#include "ShippedData.h"
#include "cli/CommandLine.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::ProgramFolder;
using test::RunCli;
using test::TempDir;
using test::TmpfsMount;

// Neither constant is valid UTF-8, so a path made from either survives only if every step from the
// command line to the file system passes the raw bytes through.
constexpr std::string_view kShiftJis = "\x83\x5C\x83\x74\x83\x67";  // "ソフト"
constexpr std::string_view kLatin1 = "Caf\xE9";

// Each word takes the route a real command-line word takes: CommandWords turns the raw bytes into
// text and CommandPath turns that text back into native bytes. The native bytes must match
// exactly, even for the malformed UTF-8 forms in the list. A decoding that replaced bad sequences
// would fail here.
TEST(CommandPath, KeepsTheBytesOfEveryWord) {
    const std::string words[] = {
        "plain",
        "Sample Boot/BOOT.ADD:2",
        "\xE3\x83\x80\xE3\x83\xB3\xE3\x82\xB9",  // UTF-8 "ダンス"
        "\xF0\x9F\x98\x80",                      // a character beyond 16 bits
        std::string(kShiftJis),
        std::string(kLatin1),
        "\xC0\xAF",          // an overlong '/'
        "\xED\xA0\x80",      // a surrogate written as UTF-8
        "\xE3\x81",          // a sequence cut short
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\x80\xFF\xFE",
        "%41\\x",
    };
    for (const auto& word : words) {
        // An argv entry is a writable, NUL-terminated char*, so each word is copied into its own
        // buffer instead of pointing into the const std::string.
        std::vector<char> bytes(word.begin(), word.end());
        bytes.push_back('\0');
        char* argv[] = {bytes.data()};
        QStringList decoded = cli::CommandWords(1, argv);
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(cli::CommandPath(decoded[0]).native(), word) << word;
    }
    // Plain text made in code is its UTF-8.
    EXPECT_EQ(cli::CommandPath(QStringLiteral("Caf\u00E9")).native(), "Caf\xC3\xA9");
}

// Valid UTF-8 stays readable text in PathText. A literal '%' becomes %25 so it cannot be read as
// an escape, and each byte that is not valid UTF-8 becomes %XX; for example, Latin-1 "Caf\xE9"
// gives "Caf%E9".
TEST(CommandPath, PathTextGivesBackTheBytes) {
    struct Case {
        std::string path;
        QString text;
    } cases[] = {
        {"/media/Sample Boot/BOOT.ADD", "/media/Sample Boot/BOOT.ADD"},
        {"\xE3\x83\x80", QStringLiteral("\u30C0")},
        {"50%", "50%25"},
        {std::string(kLatin1), "Caf%E9"},
        {std::string(kShiftJis), "%83\\%83t%83g"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::PathText(fs::path(c.path)), c.text) << c.path;
        // The way back uses Qt's plain percent decoder, so anyone holding the text form can
        // recover the exact path without this program's code.
        EXPECT_EQ(QByteArray::fromPercentEncoding(c.text.toUtf8()).toStdString(), c.path) << c.path;
    }
}

// Bytes below 0x20, 0x7F and NUL become visible escapes, so a value can neither end a line nor add
// a tab-separated field. The backslash and bytes above 0x7F, whether valid UTF-8 or not, pass
// unchanged.
TEST(CommandPath, EscapeControlsKeepsALineALine) {
    EXPECT_EQ(cli::EscapeControls("plain \\ text"), "plain \\ text");
    EXPECT_EQ(cli::EscapeControls("a\tb\r\nc"), "a\\tb\\r\\nc");
    // The explicit length 5 keeps the embedded NUL and the trailing 'z' in the string; without it
    // the literal would stop after \x7F.
    EXPECT_EQ(cli::EscapeControls(std::string("\x01\x1F\x7F\0z", 5)), "\\x01\\x1F\\x7F\\x00z");
    EXPECT_EQ(cli::EscapeControls("\xE3\x83\x80\xE9"), "\xE3\x83\x80\xE9");
}

// The dir member must stay declared before mount and settings. Members are built in declaration
// order, and both of their initializers use dir.
class NativePaths : public ::testing::Test {
protected:
    NativePaths() : mount(dir / "media"), settings(dir.path()) {}
    // BOOT.ADD of the samples, copied into `folder` below the test's folder.
    fs::path Boot(const fs::path& folder) {
        // create_directories accepts folders that already exist. copy_file with no options fails
        // if BOOT.ADD is already in that folder, so each folder takes Boot once.
        fs::create_directories(dir.path() / folder);
        fs::copy_file(ProgramFolder() / "Sample Boot" / "BOOT.ADD", dir.path() / folder / "BOOT.ADD");
        return dir.path() / folder / "BOOT.ADD";
    }
    // This drops the last errors.size() bytes of the combined output. It relies on the error text
    // coming after everything printed to standard output, so the JSON parser sees only the JSON.
    static std::string StandardOutput(const CliRun& run) {
        return run.output.substr(0, run.output.size() - run.errors.size());
    }

    TempDir dir;
    TmpfsMount mount;
    test::PrivateSettings settings;
};

// The folder name ends in a lone Latin-1 byte. "made" must then hold exactly one entry with those
// same bytes; a re-encoded name such as "Caf\xC3\xA9" would fail the comparison.
TEST_F(NativePaths, MakeMediaWritesTheFolderNamed) {
    const fs::path folder = dir / "made" / std::string(kLatin1);
    CliRun run = RunCli({"make-media", folder.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_directory(folder / "ZEPH-Q"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "made")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(kLatin1)}));
}

// The package lies under a Shift_JIS folder and then a Latin-1 one, and the command is given only
// the upper folder, so it must walk into both non-UTF-8 folders to find it.
TEST_F(NativePaths, PackagesListsAFolderOfAnyNameAndJsonGivesItsBytesBack) {
    const fs::path boot = Boot(fs::path(std::string(kShiftJis)) / std::string(kLatin1));
    const std::string folder = (dir / std::string(kShiftJis)).string();

    CliRun text = RunCli({"packages", folder});
    ASSERT_EQ(text.status, 0) << text.errors;
    // A single newline means the listing is one row with no header line. Its last field is the raw
    // native path, which is printed unescaped because it holds no control bytes.
    ASSERT_EQ(std::count(text.output.begin(), text.output.end(), '\n'), 1) << text.output;
    const std::string lastField = '\t' + boot.native();
    EXPECT_TRUE(text.output.ends_with(lastField + '\n')) << text.output;

    CliRun json = RunCli({"packages", folder, "--json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(StandardOutput(json))).array();
    ASSERT_EQ(rows.size(), 1) << json.output;
    QString filePath = rows[0].toObject()["filePath"].toString();
    // A U+FFFD in the path would mean undecodable bytes had been replaced and lost. Instead the
    // JSON holds the percent-encoded form, which decodes back to the native bytes.
    EXPECT_FALSE(filePath.contains(QChar(0xFFFD))) << json.output;
    EXPECT_EQ(QByteArray::fromPercentEncoding(filePath.toUtf8()).toStdString(), boot.native()) << json.output;
}

TEST_F(NativePaths, WriteAddsAPackageFromAFolderOfAnyName) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(RunCli({"make-media", (dir / "media").string()}).status, 0);
    const fs::path boot = Boot(fs::path(std::string(kShiftJis)));
    CliRun run = RunCli({"write", (dir / "media").string(), "--add", boot.string(), "--yes"});
    EXPECT_EQ(run.status, 0) << run.errors;
    CliRun info = RunCli({"info", (dir / "media").string()});
    EXPECT_NE(info.output.find("  BOOT  "), std::string::npos) << info.output;
}

// The folder name, type label and package name carry tabs, CR, LF and other control bytes that,
// printed raw, would forge extra columns or a whole fake row. The expected output is one line
// whose only raw tabs are the three field separators; the escaped parts include the folder name
// inside the path.
TEST_F(NativePaths, PackageTextsCannotAddRowsToTheList) {
    const fs::path package = dir / "list" / "evil\tname\n" / "X.ADD";
    test::PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("", "Dance\tFAKE\t1/0\t/fake.ADD\n")
        .Names("", "Row\r\nDANCE\x01\x7F")
        .WriteTo(package);
    CliRun run = RunCli({"packages", (dir / "list").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "Dance\\tFAKE\\t1/0\\t/fake.ADD\\n\tRow\\r\\nDANCE\\x01\\x7F\t0/0\t" + (dir / "list").string() +
                              "/evil\\tname\\n/X.ADD\n");
}

}  // namespace
}  // namespace tw
