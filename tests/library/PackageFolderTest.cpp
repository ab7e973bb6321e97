/*
 * Tests how the text and files beside a package are found. PackageDescription reads INTRO.DAT from
 * the package's folder up to the first zero byte or 1,023 bytes, whichever comes first. It decodes
 * Shift_JIS for interface language 2 and Windows-1252 otherwise. It gives empty text when the file
 * is missing, is a folder or is a link, and for a JP package in the US build. HasReadme and
 * PackageFolderFile find names in any letter case but accept only regular files, never links.
 */
#include "library/PackageDescription.h"

#include <gtest/gtest.h>

#include "library/PackageFolder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// Only the path, file name and region are set, since these tests look at nothing else in the row.
// The package file itself never needs to exist.
PackageEntry RowIn(const fs::path& folder, std::string regionText = "US") {
    PackageEntry row;
    row.filePath = folder / "X.ADD";
    row.fileName = "X.ADD";
    row.regionText = std::move(regionText);
    return row;
}

TEST(PackageDescription, ShowsTheStartOfIntroDatUpToTheFirstZeroByte) {
    TempDir dir;
    std::string long5000;
    // The cycling alphabet makes each cut point visible in the compared text.
    for (int i = 0; i < 5000; ++i) long5000 += static_cast<char>('a' + i % 26);
    struct Case {
        const char* what;
        std::string content;
        int uiLanguage;
        std::string expected;
    } cases[] = {
        {"plain text", "Dance with me.\r\nTwo lines.", 3, "Dance with me.\r\nTwo lines."},
        {"5,000 bytes show their first 1,023", long5000, 3, long5000.substr(0, 1023)},
        {"a zero byte ends the text", std::string("first\0second", 12), 3, "first"},
        {"a zero byte after the limit is not reached", long5000.substr(0, 1030) + '\0', 3, long5000.substr(0, 1023)},
        {"Shift_JIS for language 2", "\x93\xFA\x96\x7B\x8C\xEA", 2, "\u65E5\u672C\u8A9E"},
        {"Windows-1252 otherwise", "Caf\xE9", 3, "Caf\u00E9"},
        {"empty file", "", 3, ""},
    };
    for (const auto& c : cases) {
        // The same INTRO.DAT is rewritten for each case, so only its content changes between
        // cases.
        WriteFile(dir / "P/INTRO.DAT", c.content);
        EXPECT_EQ(PackageDescription(RowIn(dir / "P"), "US", c.uiLanguage), c.expected) << c.what;
    }
}

TEST(PackageDescription, EmptyForAJapanesePackageInTheUsBuildAndWithoutIntroDat) {
    TempDir dir;
    WriteFile(dir / "P/INTRO.DAT", "About");
    // A JP package gets no description in the US build, but in the JP build it does. A "NONE"
    // region is shown in either build.
    EXPECT_EQ(PackageDescription(RowIn(dir / "P", "JP"), "US", 3), "");
    EXPECT_EQ(PackageDescription(RowIn(dir / "P", "JP"), "JP", 2), "About");
    EXPECT_EQ(PackageDescription(RowIn(dir / "P", "NONE"), "US", 3), "About");
    EXPECT_EQ(PackageDescription(RowIn(dir / "Q"), "US", 3), "");  // no such folder
    // A folder named INTRO.DAT gives empty text rather than an error.
    fs::create_directories(dir / "R/INTRO.DAT");                   // a folder, not a file
    EXPECT_EQ(PackageDescription(RowIn(dir / "R"), "US", 3), "");
}

TEST(PackageDescription, FoundInAnyLetterCaseButNeverThroughALink) {
    TempDir dir;
    WriteFile(dir / "Lower/intro.dat", "lower case name");
    EXPECT_EQ(PackageDescription(RowIn(dir / "Lower"), "US", 3), "lower case name");

    TW_REQUIRE_LINKS();
    WriteFile(dir / "secret.txt", "not a description");
    fs::create_directories(dir / "Linked");
    // The link points at a readable file, yet it still gives empty text.
    fs::create_symlink(dir / "secret.txt", dir / "Linked/INTRO.DAT");
    EXPECT_EQ(PackageDescription(RowIn(dir / "Linked"), "US", 3), "");
}

TEST(PackageFolder, ReadmeIsARegularFileBesideThePackage) {
    TempDir dir;
    WriteFile(dir / "With/README.TXT", "read me");
    WriteFile(dir / "Lower/readme.txt", "read me");
    fs::create_directories(dir / "Without");
    fs::create_directories(dir / "Folder/README.TXT");
    struct Case {
        const char* folder;
        bool expected;
    } cases[] = {{"With", true}, {"Lower", true}, {"Without", false}, {"Folder", false}};
    for (const auto& c : cases) EXPECT_EQ(HasReadme(RowIn(dir / c.folder)), c.expected) << c.folder;

    // The package's folder comes back with a trailing separator.
    EXPECT_EQ(PackageFolderOf(RowIn(dir / "With")), dir / "With/");
    // The name comes back as spelled on disk, "readme.txt", not as kReadmeFileName spells it.
    EXPECT_EQ(PackageFolderFile(RowIn(dir / "Lower"), kReadmeFileName), dir / "Lower/readme.txt");

    TW_REQUIRE_LINKS();
    fs::create_directories(dir / "Linked");
    fs::create_symlink(dir / "With/README.TXT", dir / "Linked/README.TXT");
    EXPECT_FALSE(HasReadme(RowIn(dir / "Linked")));
}

}  // namespace
}  // namespace tw
