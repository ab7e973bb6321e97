/*
 * Tests wildcard name matching and the recursive collection of matching paths. MatchesWildcard
 * compares a whole name against a pattern, ignoring letter case, with * for any run of characters
 * and ? for exactly one. CollectMatches enters only subfolders whose own name matches the pattern.
 * A matching folder is listed after its contents when the last argument is true and left out when
 * it is false. A link to a folder is listed but never entered.
 */
#include "library/CollectMatches.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(Wildcard, Matches) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "x.add" shows letter case is ignored, ".ADD" shows * may match nothing, "x.ADDX" shows the
    // pattern must reach the end of the name, and "a" against "a?" shows ? needs one character.
    for (const auto& c : std::initializer_list<Case>{{"x.ADD", "*.ADD", true},
                                                     {"x.add", "*.ADD", true},
                                                     {".ADD", "*.ADD", true},
                                                     {"x.ADDX", "*.ADD", false},
                                                     {"x.AD", "*.ADD", false},
                                                     {"DATA12.CFG", "DATA*.CFG", true},
                                                     {"DATA.CFG.bak", "DATA*.CFG", false},
                                                     {"a.b.ADD", "*.ADD", true},
                                                     {"ab", "a?", true},
                                                     {"a", "a?", false}})
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(CollectMatches, SearchesMatchingFoldersAndListsThemAfterTheirContents) {
    TempDir dir;
    WriteFile(dir / "A/B/x.ADD", "");      // below a folder that does not match: not found
    WriteFile(dir / "A/B.ADD/y.ADD", "");  // below a matching folder: found, then the folder
    WriteFile(dir / "A/a.ADD", "");
    WriteFile(dir / "A/notes.txt", "");
    std::vector<fs::path> paths;
    // B.ADD comes after y.ADD, which it holds, because a folder is appended only once its contents
    // are collected.
    CollectMatches(dir / "A", "*.ADD", paths, true);
    EXPECT_EQ(paths, (std::vector<fs::path>{dir / "A/a.ADD", dir / "A/B.ADD/y.ADD", dir / "A/B.ADD"}));

    paths.clear();
    CollectMatches(dir / "A", "*.ADD", paths, false);
    EXPECT_EQ(paths, (std::vector<fs::path>{dir / "A/a.ADD", dir / "A/B.ADD/y.ADD"}));

    paths.clear();
    // A missing start folder adds nothing and raises no error.
    CollectMatches(dir / "missing", "*.ADD", paths, true);
    EXPECT_TRUE(paths.empty());
}

TEST(CollectMatches, LinkToAFolderIsNotSearched) {
    TW_REQUIRE_LINKS();
    TempDir dir;
    WriteFile(dir / "A/a.ADD", "");
    // loop.ADD points back at A. Entering it would recurse without end, so it is only listed as a
    // match.
    fs::create_directory_symlink(dir / "A", dir / "A/loop.ADD");
    std::vector<fs::path> paths;
    CollectMatches(dir / "A", "*.ADD", paths, true);
    EXPECT_EQ(paths, (std::vector<fs::path>{dir / "A/a.ADD", dir / "A/loop.ADD"}));
}

}  // namespace
}  // namespace tw
