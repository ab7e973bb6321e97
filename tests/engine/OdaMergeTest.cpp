/*
 * Checks MergeOdaMembers(a, b, gameMode). Each member of a whose name equals, byte for byte, the
 * name of one of b's members takes the data and info word of the first such member. b's other
 * members are appended in b's order. With a game mode above 0, b's names are first made lower case
 * and rewritten for that mode's slot, as the cases show. When a rewritten name cannot fit its
 * 128-byte field, the merge returns false and neither archive changes.
 */
#include "engine/OdaMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ArchiveBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ArchiveMember;
using test::MakeOdaArchive;
using test::TempDir;
using test::WriteFile;

// Each member's data names where it came from, e.g. "A:m1" or "B:m4".
std::vector<ArchiveMember> Members(char archive, const std::vector<std::string>& names) {
    std::vector<ArchiveMember> members;
    // Info words start at 100 for A and 200 for B and rise by one per member, so each word shows
    // which archive and position it came from.
    uint32_t info = archive == 'A' ? 100 : 200;
    for (const std::string& name : names) members.push_back({name, std::string(1, archive) + ":" + name, info++});
    return members;
}

OdaArchive Load(const TempDir& dir, const char* file, const std::vector<ArchiveMember>& members) {
    WriteFile(dir / file, MakeOdaArchive(members));
    OdaArchive archive;
    // EXPECT_EQ, because an ASSERT could not return from this function.
    EXPECT_EQ(archive.Load(dir / file), 0);
    return archive;
}

using Contents = std::vector<std::pair<std::string, std::string>>;

// The members as (name, data) pairs.
Contents ContentsOf(const OdaArchive& archive) {
    Contents contents;
    for (std::size_t i = 0; i < archive.MemberCount(); ++i) {
        auto data = archive.MemberData(i);
        contents.emplace_back(std::string(archive.MemberName(i)), std::string(data.begin(), data.end()));
    }
    return contents;
}

TEST(OdaMerge, MediaOrderFirstThenNewMembersInTheirOrder) {
    TempDir dir;
    OdaArchive a = Load(dir, "a.oda", Members('A', {"m1", "m2", "m3"}));
    OdaArchive b = Load(dir, "b.oda", Members('B', {"m3", "m4", "m1"}));
    // Game mode 0 renames nothing, so names match as they stand.
    MergeOdaMembers(a, b, 0);

    EXPECT_EQ(ContentsOf(a), (Contents{{"m1", "B:m1"}, {"m2", "A:m2"}, {"m3", "B:m3"}, {"m4", "B:m4"}}));
    // The member info words travel with their members.
    EXPECT_EQ(a.MemberInfo(0), 202u);
    // m2 keeps A's word, 100 + 1 for A's second member, while m1's 202 is B's third member and
    // m3's 200 and m4's 201 are B's first and second.
    EXPECT_EQ(a.MemberInfo(1), 101u);
    EXPECT_EQ(a.MemberInfo(2), 200u);
    EXPECT_EQ(a.MemberInfo(3), 201u);
}

TEST(OdaMerge, NamesMatchByteForByteAfterRenaming) {
    struct Case {
        const char* what;
        std::vector<std::string> existing;
        std::vector<std::string> incoming;
        int gameMode;
        Contents expected;
    };
    // In the mode 2 case "SND\\Game1_DX0.wav" becomes "snd\\game2_dx2.wav", so it replaces only
    // the lower-case member; the upper-case one differs byte for byte, and "snd\\intro.wav" is
    // appended.
    const Case cases[] = {
        {"without game mode, letter case tells names apart",
         {"voice\\hello.wav", "Voice\\Bye.wav"},
         {"VOICE\\HELLO.WAV", "Voice\\Bye.wav"},
         0,
         {{"voice\\hello.wav", "A:voice\\hello.wav"}, {"Voice\\Bye.wav", "B:Voice\\Bye.wav"},
          {"VOICE\\HELLO.WAV", "B:VOICE\\HELLO.WAV"}}},
        {"a game package's names are made lower case and moved to the slot first",
         {"snd\\game2_dx2.wav", "SND\\GAME2_DX2.WAV"},
         {"SND\\Game1_DX0.wav", "snd\\intro.wav"},
         2,
         {{"snd\\game2_dx2.wav", "B:SND\\Game1_DX0.wav"}, {"SND\\GAME2_DX2.WAV", "A:SND\\GAME2_DX2.WAV"},
          {"snd\\intro.wav", "B:snd\\intro.wav"}}},
        {"game mode 3",
         {"game3\\px3.mtn"},
         {"game1\\px0.mtn", "game0\\px0.mtn"},
         3,
         {{"game3\\px3.mtn", "B:game1\\px0.mtn"}, {"game3\\px3.mtn", "B:game0\\px0.mtn"}}},
        {"every existing member of a name takes the first incoming member of that name; later "
         "incoming members of the same name are added",
         {"m", "x", "m"},
         {"m", "m"},
         0,
         {{"m", "B:m"}, {"x", "A:x"}, {"m", "B:m"}, {"m", "B:m"}}},
        {"nothing to merge into", {}, {"b", "a"}, 0, {{"b", "B:b"}, {"a", "B:a"}}},
        {"nothing brought", {"a"}, {}, 1, {{"a", "A:a"}}},
    };
    // Each case loads fresh archives in its own folder and expects the merge to succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        OdaArchive a = Load(dir, "a.oda", Members('A', c.existing));
        OdaArchive b = Load(dir, "b.oda", Members('B', c.incoming));
        EXPECT_TRUE(MergeOdaMembers(a, b, c.gameMode));
        EXPECT_EQ(ContentsOf(a), c.expected);
    }
}

// An archive of `members` whose first names are replaced by `names` of 128 bytes each.
OdaArchive LoadNamed(const TempDir& dir, const char* file, const std::vector<ArchiveMember>& members,
                     const std::vector<std::string>& names) {
    std::string bytes = MakeOdaArchive(members);
    // Each replacement fills the whole 128-byte name field, leaving no NUL in it.
    for (std::size_t i = 0; i < names.size(); ++i) bytes.replace(test::OdaEntryAt(i) + test::kOdaEntryNameAt, 128, names[i]);
    WriteFile(dir / file, bytes);
    OdaArchive archive;
    EXPECT_EQ(archive.Load(dir / file), 0);
    return archive;
}

TEST(OdaMerge, ANameFillingItsWholeFieldIsRefusedWhenItMustChange) {
    // A name of 128 bytes leaves no room for its NUL byte, so it cannot take another name. Merged
    // under its Game Mode 1 name, a slot-2 package once overwrote the slot-1 member.
    const std::string slot1 = "game1\\" + std::string(122, 'v');
    // 5 + 123 = 128 bytes of upper case, which game mode 1 must change although the length would
    // stay the same.
    const std::string upper = "GAME\\" + std::string(123, 'V');
    // 128 bytes with no game token.
    const std::string plain = std::string(128, 'v');
    struct Case {
        const char* what;
        std::string name;
        int gameMode;
        bool merged;
    } cases[] = {
        {"game mode 2 must rename game1", slot1, 2, false},
        {"game mode 3 must rename game1", slot1, 3, false},
        {"game mode 1 must make the name lower case", upper, 1, false},
        {"game mode 1 keeps a name that needs no change", slot1, 1, true},
        {"game mode 2 keeps a name without a token", plain, 2, true},
        {"no game mode renames nothing", upper, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.name.size(), 128u);
        TempDir dir;
        // The media's members of slots 2 and 1, and the package's member, named in full.
        OdaArchive a = LoadNamed(dir, "a.oda", Members('A', {"placeholder", "placeholder"}),
                                 {"game2\\" + std::string(122, 'v'), slot1});
        // b's first name is replaced by the case's name; its second member matches nothing in a
        // and is appended on success.
        OdaArchive b = LoadNamed(dir, "b.oda", Members('B', {"placeholder", "snd\\other.wav"}), {c.name});
        const Contents before = ContentsOf(a);
        const Contents brought = ContentsOf(b);
        EXPECT_EQ(MergeOdaMembers(a, b, c.gameMode), c.merged);
        if (c.merged) {
            // a starts with 2 members. slot1 matches a's second member and replaces it, so only
            // "snd\\other.wav" is appended, giving 3; a name matching nothing adds both of b's
            // members, giving 4.
            EXPECT_EQ(a.MemberCount(), c.name == slot1 ? 3u : 4u);
        } else {
            // Neither archive is changed.
            EXPECT_EQ(ContentsOf(a), before);
            EXPECT_EQ(ContentsOf(b), brought);
        }
    }
}

}  // namespace
}  // namespace tw
