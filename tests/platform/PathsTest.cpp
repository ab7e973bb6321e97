/*
 * Covers member paths given relative to a root: which are refused, how they split, how they
 * resolve against existing entries whatever the case, and the order in which a folder is listed.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(RelativePath, RefusesPathsThatLeaveTheirRoot) {
    // Refused: any ".." component (also "..." and ".. "), rooted, drive and UNC paths, a colon
    // stream suffix, the empty path, and CON, NUL, COM1 or LPT9 in any component, with or without
    // extension.
    for (const char* path : {"..\\..\\x", "\\x", "/x", "C:\\x", "c:x", "a/../../b", "a\\..", "..", "a\\.. \\b",
                             "a\\...\\b", "a\\b:stream", "\\\\server\\share\\x", "", "X\\CON", "nul.txt",
                             "a\\com1\\b", "LPT9.DAT"}) {
        EXPECT_FALSE(IsSafeRelativePath(path)) << path;
        EXPECT_FALSE(ResolveBelow("/root", path)) << path;
    }
    // The string_view keeps all three bytes, so the embedded NUL reaches the check where a C
    // string would end at it.
    EXPECT_FALSE(IsSafeRelativePath(std::string_view("a\0b", 3)));
}

TEST(RelativePath, AcceptsOrdinaryMemberNames) {
    // Accepted: dots inside a name, a "." step, a trailing separator, and names that only begin
    // with a device name, or use COM0 or COM10.
    for (const char* path : {"ZEPH-Q\\APP\\DATA\\P\\CUS.CFG", "A/B.ODA", "a..b\\c", ".\\x", "FP\\", "x", "CONSOLE.DAT",
                             "COM0", "COM10", "AUXDATA"})
        EXPECT_TRUE(IsSafeRelativePath(path)) << path;
    EXPECT_EQ(SplitRelativePath("a\\\\.\\b/c\\"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RelativePath, ResolvesExistingComponentsWithoutRegardToCase) {
    TempDir dir;
    WriteFile(dir / "zeph-q/App/Version", "x");
    EXPECT_EQ(*ResolveBelow(dir.path(), "ZEPH-Q\\APP\\VERSION"), dir / "zeph-q/App/Version");
#ifdef _WIN32
    // One entry answers to every spelling, and the spelling on disk is the one given back.
    WriteFile(dir / "zeph-q/App/VERSION", "y");
    EXPECT_EQ(ReadFile(dir / "zeph-q/App/Version"), "y");
    EXPECT_EQ(*ResolveBelow(dir.path(), "zeph-q\\app\\VERSION"), dir / "zeph-q/App/Version");
#else
    // The exact name wins over another spelling that exists too.
    WriteFile(dir / "zeph-q/App/VERSION", "y");
    EXPECT_EQ(*ResolveBelow(dir.path(), "ZEPH-Q\\APP\\VERSION"), dir / "zeph-q/App/VERSION");
#endif
    // Missing components keep the spelling given; a trailing separator stays.
    EXPECT_EQ(*ResolveBelow(dir.path(), "Zeph-Q\\New\\Sub\\"), dir / "zeph-q/New/Sub/");
}

TEST(ListDirectory, ListsInNameOrderWithoutRegardToCase) {
    TempDir dir;
    for (const char* name : {"b.txt", "A.txt", "_x", "C", "a2"}) WriteFile(dir / name, "");
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : ListDirectory(dir.path(), error)) names.push_back(entry.path().filename().string());
    EXPECT_FALSE(error);
    // "a2" follows "A.txt" because '.' sorts before '2', and "_x" comes last, as when names
    // compare in upper case and '_' lies after 'Z'.
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a2", "b.txt", "C", "_x"}));

    EXPECT_TRUE(ListDirectory(dir / "missing", error).empty());
    EXPECT_TRUE(error);
}

}  // namespace
}  // namespace tw
