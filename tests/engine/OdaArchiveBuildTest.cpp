/*
 * Builds OdaArchive objects in memory with AppendMember and checks the limits on names and the
 * copying of data. The first test writes the built archive and compares it byte for byte with
 * MakeOdaArchive, so it fixes the layout Write gives to appended members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OdaArchive.h"
#include "support/ArchiveBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ArchiveMember;
using test::ReadFile;
using test::TempDir;

// Views a string's bytes as unsigned chars without copying, so the string must outlive the span.
std::span<const unsigned char> Bytes(const std::string& data) {
    return {reinterpret_cast<const unsigned char*>(data.data()), data.size()};
}

TEST(OdaArchiveBuild, AppendedMembersAreWrittenInTheCanonicalLayout) {
    const std::vector<ArchiveMember> members = {
        {"boot\\chime.snd", "chime", 0x10001},
        {"empty", "", 0},
        {std::string(127, 'n'), std::string("\0\1\2", 3), 0xFFFFFFFF},
    };
    OdaArchive archive;
    for (const auto& member : members) ASSERT_TRUE(archive.AppendMember(member.name, member.memberInfo, Bytes(member.data)));
    ASSERT_EQ(archive.MemberCount(), members.size());
    EXPECT_EQ(archive.MemberName(2), members[2].name);
    EXPECT_EQ(archive.MemberInfo(0), 0x10001u);

    TempDir dir;
    ASSERT_EQ(archive.Write(dir / "A.ODA"), 0);
    EXPECT_EQ(ReadFile(dir / "A.ODA"), test::MakeOdaArchive(members));
}

TEST(OdaArchiveBuild, RefusesNamesTheDirectoryCannotHold) {
    OdaArchive archive;
    std::string data = "data";
    // 128 bytes is one past the longest accepted name, 127, because the 128-byte field needs room
    // for a NUL.
    EXPECT_FALSE(archive.AppendMember(std::string(128, 'n'), 0, Bytes(data)));
    EXPECT_FALSE(archive.AppendMember(std::string("a\0b", 3), 0, Bytes(data)));
    EXPECT_EQ(archive.MemberCount(), 0u);
}

TEST(OdaArchiveBuild, TheDataIsCopied) {
    OdaArchive archive;
    std::string data = "before";
    ASSERT_TRUE(archive.AppendMember("m", 1, Bytes(data)));
    data = "after!";
    auto stored = archive.MemberData(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()), stored.size()), "before");
}

}  // namespace
}  // namespace tw
