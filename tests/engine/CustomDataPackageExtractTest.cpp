/*
 * Tests extraction of package files into the work root's CUS folder. Each test builds a package
 * with PackageBuilder, writes it under dir/in, and runs Extract. It then checks the files written,
 * the members() and directory() lists, and the messages reported. A package that fails validation
 * returns -10 with one kTextInvalidCustomData message, clears both lists and writes nothing, even
 * for members that came before the bad one. A member that cannot be written stops the extraction,
 * keeps the members already written, and reports a system error instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/CustomDataPackage.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::PackageMemberSpec;
using test::NamesIn;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A package file in dir/in and a work root three levels down in dir/a/b/work, so that a member
// path climbing out of CUS lands inside the scratch folder, where the test can see it.
class Extract : public ::testing::Test {
protected:
    // The work root has to exist before any extraction; MissingWorkRootFails shows that Extract
    // returns -10 when it does not.
    Extract() {
        fs::create_directories(workRoot());
        package.workRoot = workRoot();
    }

    fs::path workRoot() const { return dir / "a/b/work"; }
    // Members land below workRoot/CUS, so every file check and every Tree() of the work root looks
    // here.
    fs::path cus() const { return workRoot() / "CUS"; }

    // Every call without a name writes dir/in/p.ADD, so loops that call it again overwrite the
    // same file rather than adding new ones.
    fs::path Write(const PackageBuilder& builder, const char* name = "p.ADD") {
        fs::path path = dir / "in" / name;
        builder.WriteTo(path);
        return path;
    }

    // Every path below `root`, relative to it.
    static std::set<std::string> Tree(const fs::path& root) {
        std::set<std::string> paths;
        // The iterator throws if `root` does not exist, so callers only pass folders the fixture
        // has already created.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            paths.insert(fs::relative(entry.path(), root).generic_string());
        return paths;
    }

    // Turns a brace list into the vector type that members() returns, so EXPECT_EQ can compare the
    // two directly.
    static std::vector<PackageMember> Members(std::initializer_list<PackageMember> list) { return list; }

    TempDir dir;
    RecordingMessages messages;
    // `messages` is declared before `package`, so it is constructed first and Reporting can hand
    // it to the package safely.
    CustomDataPackage package = Reporting(messages);

private:
    static CustomDataPackage Reporting(Messages& messages) {
        CustomDataPackage reporting;
        reporting.ReportTo(messages);
        return reporting;
    }
};

TEST_F(Extract, WritesEveryMemberBelowCusAndListsThemInOrder) {
    // An existing folder is found whatever its letter case, as on the media's file system.
    fs::create_directories(cus() / "zeph-q");
    // Bytes that follow i*7 rather than repeating one value, so any shift, gap or truncation in
    // the extracted file fails the comparison.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    auto path = Write(PackageBuilder()
                          .TypeKeyword("DANCE")
                          .Member(2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", big)
                          .Member(1, "ZEPH-Q\\APP\\DATA\\DANCE\\D1.DAT", "dance")
                          .Member(8, "ZEPH-Q/APP/EMPTY.DAT", "")
                          .Member(14, "TOP.DAT", "top"));
    // The arguments are the package path, the slot type, the item state and the skip flag, as the
    // RVAR test names them; 0 means success.
    ASSERT_EQ(package.Extract(path, "DANCE", 1, 0), 0);

    EXPECT_EQ(ReadFile(cus() / "zeph-q/MW/DATA/P/AUDIO.ODA"), big);
    EXPECT_EQ(ReadFile(cus() / "zeph-q/APP/DATA/DANCE/D1.DAT"), "dance");
    EXPECT_TRUE(fs::is_regular_file(cus() / "zeph-q/APP/EMPTY.DAT"));
    EXPECT_EQ(fs::file_size(cus() / "zeph-q/APP/EMPTY.DAT"), 0u);
    EXPECT_EQ(ReadFile(cus() / "TOP.DAT"), "top");
    // Only the lower-case "zeph-q" exists afterwards, so the members' "ZEPH-Q" reused the existing
    // folder rather than creating a second one.
    EXPECT_EQ(NamesIn(cus()), (std::vector<std::string>{"TOP.DAT", "zeph-q"}));

    // members() keeps each name exactly as stored, with backslashes or slashes, in package order,
    // paired with its action.
    EXPECT_EQ(package.members(), Members({{"ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", 2},
                                          {"ZEPH-Q\\APP\\DATA\\DANCE\\D1.DAT", 1},
                                          {"ZEPH-Q/APP/EMPTY.DAT", 8},
                                          {"TOP.DAT", 14}}));
    ASSERT_EQ(package.directory().size(), 4u);
    // A directory entry holds action, stored name and data size; 200000 matches `big`, and 3
    // matches "top".
    EXPECT_EQ(package.directory()[0], (PackageDirectoryEntry{2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", 200000}));
    EXPECT_EQ(package.directory()[3], (PackageDirectoryEntry{14, "TOP.DAT", 3}));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Extract, NoMembers) {
    auto path = Write(PackageBuilder().TypeKeyword("BOOT"));
    ASSERT_EQ(package.Extract(path, "BOOT", 1, 0), 0);
    EXPECT_TRUE(package.members().empty());
    EXPECT_TRUE(package.directory().empty());
    EXPECT_TRUE(Tree(workRoot()).empty());
    EXPECT_EQ(package.TypeCode(), 13);
}

// The second package names the file in lower case, yet it replaces Z/A.DAT; B.DAT, which only the
// first package had, is kept.
TEST_F(Extract, LaterPackagesReplaceFilesAndKeepTheRest) {
    auto first = Write(PackageBuilder().Member(1, "Z\\A.DAT", "old a").Member(1, "Z\\B.DAT", "b"), "1.ADD");
    auto second = Write(PackageBuilder().Member(1, "z\\a.dat", "new"), "2.ADD");
    ASSERT_EQ(package.Extract(first, "", 1, 0), 0);
    ASSERT_EQ(package.Extract(second, "", 1, 0), 0);
    EXPECT_EQ(ReadFile(cus() / "Z/A.DAT"), "new");
    EXPECT_EQ(ReadFile(cus() / "Z/B.DAT"), "b");
    // members() describes only the latest extraction, not the files that accumulated in CUS.
    EXPECT_EQ(package.members(), Members({{"z\\a.dat", 1}}));
}

// Rebuilding a package from header() and from each directory entry's extracted file must give the
// original bytes. This shows that every header byte, including the meaningless ones, and every
// member's data survive intact.
TEST_F(Extract, WrittenAndReadBackByteIdentical) {
    PackageBuilder original;
    original.RegionWord(2)
        .CustomVersion(3)
        .CustomVersion2(4)
        .TypeKeyword("GSOUND")
        .TypeLabels("\x83\x54\x83\x45\x83\x93\x83\x68", "Sound")
        .Names("\x89\xB9", "Bell")
        .SpLevel(5)
        .CustomUnits(6)
        .FpUnits(-7)
        .RvarSkipFlag(1)
        // Bytes of no meaning travel along too.
        .HeaderBytes(4, "\x01\x02")
        .HeaderBytes(670, std::string(42, '\xA5'))
        .Member(1, "ZEPH-Q\\APP\\X.DAT", std::string("x\0y\xFF", 4))
        .Member(15, "ZEPH-Q\\APP\\DATA\\RVAR", "rvar changes")
        .Member(3, "ZEPH-Q\\E.DAT", "");
    auto path = Write(original);
    ASSERT_EQ(package.Extract(path, "", 1, 0), 0);

    PackageBuilder copy;
    // Placing the whole saved header at offset 0 overwrites everything the fresh builder would
    // have put there.
    copy.HeaderBytes(0, std::string(package.header().begin(), package.header().end()));
    for (const auto& entry : package.directory())
        copy.Member(entry.action, entry.name, ReadFile(*ResolveBelow(cus(), entry.name)));
    EXPECT_EQ(copy.Bytes(), ReadFile(path));
}

TEST_F(Extract, GameSlotReplacesTheTypeKeyword) {
    struct Case {
        const char* keyword;
        const char* slotType;
        const char* keywordAfter;
        int gameMode;
    };
    // A slot type containing "PLAYMODE" in capitals replaces the keyword, and GameMode follows the
    // new keyword. For example, PLAYMODE1 extracted into slot PLAYMODE3 gives PLAYMODE3 and mode
    // 3, while DANCE in slot BOOT stays DANCE with mode 0.
    const Case cases[] = {
        {"PLAYMODE1", "PLAYMODE3", "PLAYMODE3", 3},
        {"PLAYMODE1", "PLAYMODE1", "PLAYMODE1", 1},
        {"PLAYMODE2", "PLAYMODE1", "PLAYMODE1", 1},
        // Only slot types that hold "PLAYMODE", in capitals, replace the keyword.
        {"DANCE", "BOOT", "DANCE", 0},
        {"PLAYMODE1", "DANCE", "PLAYMODE1", 1},
        {"PLAYMODE1", "", "PLAYMODE1", 1},
        {"PLAYMODE1", "playmode2", "PLAYMODE1", 1},
        {"INHE", "PLAYMODE2", "PLAYMODE2", 2},
    };
    for (const auto& c : cases) {
        auto path = Write(PackageBuilder().TypeKeyword(c.keyword).Member(4, "ZEPH-Q\\STTFF1.DAT", "s"));
        ASSERT_EQ(package.Extract(path, c.slotType, 1, 0), 0) << c.keyword << " in " << c.slotType;
        EXPECT_EQ(package.TypeKeyword(), c.keywordAfter) << c.keyword << " in " << c.slotType;
        EXPECT_EQ(package.GameMode(), c.gameMode) << c.keyword << " in " << c.slotType;
        // The file is not changed.
        CustomDataPackage fromFile;
        ASSERT_EQ(fromFile.ReadHeader(path), 0);
        EXPECT_EQ(fromFile.TypeKeyword(), c.keyword);
    }
}

TEST_F(Extract, OverlongSlotTypeStaysWithinTheKeywordField) {
    // A 209-character slot type; the keyword keeps only its first 127 characters.
    std::string slot = "PLAYMODE2" + std::string(200, 'X');
    auto path = Write(PackageBuilder().TypeKeyword("PLAYMODE1").TypeLabels("label", "other"));
    ASSERT_EQ(package.Extract(path, slot, 1, 0), 0);
    EXPECT_EQ(package.TypeKeyword(), slot.substr(0, 127));
    // The label read for region 2 still reads "label", so the overlong keyword did not spill into
    // it.
    EXPECT_EQ(package.TypeLabel(2), "label");
}

TEST_F(Extract, RvarMemberOfAMarkerForAnotherSlot) {
    // A deletion marker made for game mode 1 whose RVAR changes must not reach another slot's
    // variables when the entry says so.
    PackageBuilder marker;
    marker.TypeKeyword("PLAYMODE1")
        .Member(9, "ZEPH-Q\\APP\\STTFF1.DAT", "first")
        .Member(15, "ZEPH-Q\\APP\\DATA\\rvar", "rvar data")
        .Member(1, "ZEPH-Q\\APP\\AFTER.DAT", "after");
    struct Case {
        const char* slotType;
        int itemState;
        int skipFlag;
        bool rvarExtracted;
    };
    // The RVAR member (action 15) is skipped only when the slot differs from the marker's
    // PLAYMODE1, the item state is 7 and the skip flag is nonzero. A flag of 0, a state of 1 or 4,
    // the marker's own slot or an empty slot all extract it.
    const Case cases[] = {
        {"PLAYMODE2", 7, 1, false},
        {"PLAYMODE3", 7, 2, false},
        {"PLAYMODE2", 7, 0, true},
        {"PLAYMODE2", 1, 1, true},
        {"PLAYMODE2", 4, 1, true},
        {"PLAYMODE1", 7, 1, true},  // its own slot
        {"", 7, 1, true},
    };
    for (const auto& c : cases) {
        // A fresh work root for each case, so an rvar file extracted in an earlier case cannot
        // satisfy a later case's exists check.
        TempDir work;
        package.workRoot = work.path();
        ASSERT_EQ(package.Extract(Write(marker), c.slotType, c.itemState, c.skipFlag), 0);
        std::vector<PackageMember> expected{{"ZEPH-Q\\APP\\STTFF1.DAT", 9}};
        if (c.rvarExtracted) expected.push_back({"ZEPH-Q\\APP\\DATA\\rvar", 15});
        expected.push_back({"ZEPH-Q\\APP\\AFTER.DAT", 1});
        std::string what = std::string(c.slotType) + " state " + std::to_string(c.itemState) + " flag " +
                           std::to_string(c.skipFlag);
        EXPECT_EQ(package.members(), expected) << what;
        EXPECT_EQ(fs::exists(work / "CUS/ZEPH-Q/APP/DATA/rvar"), c.rvarExtracted) << what;
        // The member after it is read from its own data.
        EXPECT_EQ(ReadFile(work / "CUS/ZEPH-Q/APP/AFTER.DAT"), "after") << what;
        // A skipped member is dropped from members() but remains in directory(), which still lists
        // all three entries.
        EXPECT_EQ(package.directory().size(), 3u) << what;
    }
}

TEST_F(Extract, UnsafeMemberPathRefusesThePackage) {
    const std::string unsafe[] = {
        "..\\..\\x",
        "..\\..\\..\\..\\x",
        "ZEPH-Q\\..\\..\\..\\x",
        "a/../../b",
        "a\\..\\..\\b",
        "..",
        "...\\x",
        ". .\\x",
        "\\x",
        "/x",
        "\\\\server\\share\\x",
        "C:\\x",
        "C:x",
        "ZEPH-Q\\A.DAT:stream",
        "",
        std::string(128, 'n'),  // no NUL within the field
        "ZEPH-Q\\",           // names a folder, not a file
        "ZEPH-Q\\.",
    };
    for (const auto& name : unsafe) {
        SCOPED_TRACE("member path \"" + name + "\"");
        messages.entries.clear();
        // A snapshot of the whole scratch folder before the package is written. The two paths
        // added below account for the package file itself, so the final comparison catches
        // anything written anywhere, including above CUS.
        auto before = Tree(dir.path());
        auto path = Write(PackageBuilder()
                              .Member(1, "ZEPH-Q\\GOOD.DAT", "good")
                              .Member(1, name, "evil")
                              .Member(1, "ZEPH-Q\\LATER.DAT", "later"));
        before.insert("in");
        before.insert("in/p.ADD");
        // GOOD.DAT comes before the bad member, yet the work root stays empty, so every path is
        // checked before any member is written.
        EXPECT_EQ(package.Extract(path, "", 1, 0), -10);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData});
        EXPECT_TRUE(package.members().empty());
        EXPECT_TRUE(package.directory().empty());
        EXPECT_TRUE(Tree(workRoot()).empty());
        EXPECT_EQ(Tree(dir.path()), before);
    }
}

TEST_F(Extract, DirectoryOrDataTheFileCannotHoldRefusesThePackage) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Two members whose four bytes of data each give exact offsets for the truncation cases.
    auto twoMembers = [] { return PackageBuilder().Member(1, "A.DAT", "aaaa").Member(1, "B.DAT", "bbbb"); };
    const std::string whole = twoMembers().Bytes();
    const Case cases[] = {
        {"negative count", twoMembers().MemberCount(-1).Bytes()},
        {"most negative count", twoMembers().MemberCount(INT_MIN).Bytes()},
        {"count far beyond the file", twoMembers().MemberCount(INT_MAX).Bytes()},
        {"one entry more than the file holds", PackageBuilder().MemberCount(1).Bytes()},
        {"directory cut short", whole.substr(0, 712 + 144 + 100)},
        {"size far beyond the file",
         PackageBuilder().Member(PackageMemberSpec{1, "A.DAT", "aaaa", 0xFFFFFFFFu}).Bytes()},
        {"sizes that add up beyond the file",
         PackageBuilder()
             .Member(PackageMemberSpec{1, "A.DAT", "aaaa", 0x80000000u})
             .Member(PackageMemberSpec{1, "B.DAT", "bbbb", 0x80000000u})
             .Bytes()},
        {"last member's data ends early", whole.substr(0, whole.size() - 1)},
        {"first member's data ends early", whole.substr(0, 712 + 2 * 144 + 2)},
    };
    for (const auto& c : cases) {
        messages.entries.clear();
        fs::path path = dir / "in/p.ADD";
        WriteFile(path, c.bytes);
        EXPECT_EQ(package.Extract(path, "", 1, 0), -10) << c.what;
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData}) << c.what;
        EXPECT_TRUE(package.members().empty()) << c.what;
        EXPECT_TRUE(Tree(workRoot()).empty()) << c.what;
    }
}

TEST_F(Extract, DataThatFillsTheFileExactlyOrIsFollowedByMoreBytesIsAccepted) {
    const std::string whole = PackageBuilder().Member(1, "A.DAT", "aaaa").Member(1, "B.DAT", "bbbb").Bytes();
    // Bytes after the last member's data are ignored, so both the exact file and the file with a
    // "trailing" tail extract both members.
    for (const std::string& bytes : {whole, whole + "trailing"}) {
        fs::path path = dir / "in/p.ADD";
        WriteFile(path, bytes);
        ASSERT_EQ(package.Extract(path, "", 1, 0), 0);
        EXPECT_EQ(ReadFile(cus() / "B.DAT"), "bbbb");
        EXPECT_EQ(package.members().size(), 2u);
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Extract, PackageThatCannotBeReadIsInvalidAndListsNothing) {
    const std::string good = PackageBuilder().Member(1, "A.DAT", "a").Bytes();
    struct Case {
        const char* what;
        std::function<fs::path()> make;
    };
    const Case cases[] = {
        {"empty path", [] { return fs::path(); }},
        {"missing file", [&] { return dir / "in/none.ADD"; }},
        {"folder", [&] { fs::create_directories(dir / "in/f.ADD"); return dir / "in/f.ADD"; }},
        {"wrong magic", [&] { WriteFile(dir / "in/x.ADD", "XDAT" + good.substr(4)); return dir / "in/x.ADD"; }},
        {"shorter than a header", [&] { WriteFile(dir / "in/s.ADD", good.substr(0, 711)); return dir / "in/s.ADD"; }},
    };
    auto earlier = Write(PackageBuilder().Member(8, "OLD.DAT", "old"), "old.ADD");
    for (const auto& c : cases) {
        // Each case first fills members() with one entry, so the check below shows that a failing
        // extraction clears what was there before.
        ASSERT_EQ(package.Extract(earlier, "", 1, 0), 0);
        ASSERT_EQ(package.members().size(), 1u);
        messages.entries.clear();
        EXPECT_EQ(package.Extract(c.make(), "", 1, 0), -10) << c.what;
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInvalidCustomData}) << c.what;
        // Nothing of the earlier package is left to be carried out again.
        EXPECT_TRUE(package.members().empty()) << c.what;
        EXPECT_TRUE(package.directory().empty()) << c.what;
    }
}

TEST_F(Extract, WithoutWorkRootNothingIsWritten) {
    auto path = Write(PackageBuilder().Member(1, "A.DAT", "a"));
    package.workRoot.clear();
    EXPECT_EQ(package.Extract(path, "", 1, 0), -10);
    EXPECT_TRUE(package.members().empty());
    // With an empty work root, nothing may appear as a relative CUS folder in the current
    // directory.
    EXPECT_FALSE(fs::exists("CUS"));
}

TEST_F(Extract, MemberThatCannotBeWrittenStopsTheExtraction) {
    // The second member needs A.DAT to be a folder, but the first made it a file.
    auto path = Write(PackageBuilder()
                          .Member(1, "Z\\A.DAT", "first")
                          .Member(1, "Z\\A.DAT\\B.DAT", "second")
                          .Member(1, "Z\\C.DAT", "third"));
    EXPECT_EQ(package.Extract(path, "", 1, 0), -10);
    // Only the member written before the failure is listed; the third member is never reached.
    EXPECT_EQ(package.members(), Members({{"Z\\A.DAT", 1}}));
    EXPECT_EQ(ReadFile(cus() / "Z/A.DAT"), "first");
    EXPECT_FALSE(fs::exists(cus() / "Z/C.DAT"));
    // The work folder's trouble, in the system's words: the package is not at fault.
    ASSERT_EQ(messages.entries.size(), 1u);
    // The failure is reported as a system error, not as invalid custom data.
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::SystemError);
}

TEST_F(Extract, MissingWorkRootFails) {
    auto path = Write(PackageBuilder().Member(1, "A.DAT", "a"));
    package.workRoot = dir / "absent";
    EXPECT_EQ(package.Extract(path, "", 1, 0), -10);
    // Extract does not create a missing work root.
    EXPECT_FALSE(fs::exists(dir / "absent"));
}

}  // namespace
}  // namespace tw
