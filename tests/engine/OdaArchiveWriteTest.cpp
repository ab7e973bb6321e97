/*
 * Checks that Write and WriteDirectoryOnly turn a loaded or edited OdaArchive back into bytes. An
 * unchanged archive comes back byte for byte, a gzip source is written plain, and a renamed member
 * gets a new name field. Members replaced or appended from another archive, or from the same one,
 * keep their data after that archive is gone. Write returns -10 when the file cannot be created
 * and -1 when the archive exceeds 32-bit offsets or the writing fails, and in both cases leaves no
 * file.
 */
#include "engine/OdaArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Progress.h"
#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ArchiveMember;
using test::MakeOdaArchive;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Uses EXPECT_EQ because gtest's ASSERT macros can only be used in functions returning void.
OdaArchive Loaded(const fs::path& path, std::string_view bytes) {
    WriteFile(path, bytes);
    OdaArchive archive;
    EXPECT_EQ(archive.Load(path), 0);
    return archive;
}

TEST(OdaArchiveWrite, WritesBackExactlyTheBytesItRead) {
    std::string nameWithTail = MakeOdaArchive({{"short", "data", 5}, {"other", "more", 6}});
    // Bytes after a name's NUL stay as they were.
    nameWithTail.replace(test::OdaEntryAt(0) + test::kOdaEntryNameAt + 6, 5, "stale");
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"sample members", MakeOdaArchive(test::SampleMembers(300000, 11))},
        {"no members", MakeOdaArchive({})},
        {"members of size 0", MakeOdaArchive({{"a", ""}, {"b", "x"}, {"c", ""}})},
        {"a name of 127 characters", MakeOdaArchive({{std::string(127, 'q'), "data"}})},
        {"bytes after a name", nameWithTail},
    };
    for (const auto& c : cases) {
        TempDir dir;
        OdaArchive archive = Loaded(dir / "IN.ODA", c.bytes);
        ASSERT_EQ(archive.Write(dir / "OUT.ODA"), 0) << c.label;
        EXPECT_TRUE(ReadFile(dir / "OUT.ODA") == c.bytes) << c.label;
    }
}

TEST(OdaArchiveWrite, AGzipArchiveIsWrittenPlain) {
    const std::string plain = MakeOdaArchive(test::SampleMembers(200000, 12));
    TempDir dir;
    OdaArchive archive = Loaded(dir / "AUDIO.ODA", test::MakeGzip(plain));
    ASSERT_EQ(archive.Write(dir / "NEW.ODA"), 0);
    EXPECT_TRUE(ReadFile(dir / "NEW.ODA") == plain);
}

TEST(OdaArchiveWrite, RenamedMembersGetAFreshNameField) {
    std::string bytes = MakeOdaArchive({{"GAME1_long_name.wav", "a", 1}, {"keep", "b", 2}});
    // "GAME1_long_name.wav" is 19 bytes, so "stale" lies past its NUL; the expected bytes after
    // the rename hold none of it, so a renamed field is rebuilt rather than patched.
    bytes.replace(test::OdaEntryAt(0) + test::kOdaEntryNameAt + 20, 5, "stale");
    TempDir dir;
    OdaArchive archive = Loaded(dir / "IN.ODA", bytes);
    EXPECT_TRUE(archive.SetMemberName(0, "game2.wav"));
    EXPECT_EQ(archive.MemberName(0), "game2.wav");
    ASSERT_EQ(archive.Write(dir / "OUT.ODA"), 0);
    EXPECT_TRUE(ReadFile(dir / "OUT.ODA") == MakeOdaArchive({{"game2.wav", "a", 1}, {"keep", "b", 2}}));
}

TEST(OdaArchiveWrite, NamesThatDoNotFitAreRefused) {
    TempDir dir;
    OdaArchive archive = Loaded(dir / "IN.ODA", MakeOdaArchive({{"name", "a"}}));
    EXPECT_TRUE(archive.SetMemberName(0, std::string(127, 'x')));
    EXPECT_EQ(archive.MemberName(0), std::string(127, 'x'));
    // 128 bytes leave no room for the NUL; both refusals keep the name set above.
    EXPECT_FALSE(archive.SetMemberName(0, std::string(128, 'y')));
    EXPECT_FALSE(archive.SetMemberName(0, std::string("with\0nul", 8)));
    EXPECT_EQ(archive.MemberName(0), std::string(127, 'x'));
}

TEST(OdaArchiveWrite, MembersTakenFromAnotherArchiveOutliveIt) {
    // The merge order: A's members in A's order, each replaced by B's member of the same name,
    // then B's other members in B's order.
    const ArchiveMember m1a{"m1", "m1 of A", 1}, m2a{"m2", "m2 of A", 2}, m3a{"m3", "m3 of A", 3};
    const ArchiveMember m3b{"m3", "m3 of B, longer", 30}, m4b{"m4", "", 40}, m1b{"m1", "m1 of B", 10};
    TempDir dir;
    OdaArchive a = Loaded(dir / "A.ODA", MakeOdaArchive({m1a, m2a, m3a}));
    {
        OdaArchive b = Loaded(dir / "B.ODA", MakeOdaArchive({m3b, m4b, m1b}));
        // a[0], A's m1, takes B's m1 at B's index 2, and a[2], A's m3, takes B's m3 at index 0;
        // B's m4 is then appended.
        a.ReplaceMember(0, b, 2);
        a.ReplaceMember(2, b, 0);
        a.AppendMember(b, 1);
    }
    // b was destroyed at the closing brace, so Write below reads data the members took from it.
    EXPECT_EQ(a.MemberCount(), 4u);
    ASSERT_EQ(a.Write(dir / "NEW.ODA"), 0);
    const std::string written = ReadFile(dir / "NEW.ODA");
    EXPECT_TRUE(written == MakeOdaArchive({m1b, m2a, m3b, m4b}));
    // The first data offset is the 64-byte header plus four 144-byte directory entries, 64 + 576 =
    // 640, so Write recomputes offsets for the new count.
    EXPECT_EQ(test::GetLe32(written, test::OdaEntryAt(0) + test::kOdaEntryOffsetAt), 64u + 144u * 4u);
}

TEST(OdaArchiveWrite, AMemberCanBeAppendedFromItsOwnArchive) {
    TempDir dir;
    OdaArchive archive = Loaded(dir / "IN.ODA", MakeOdaArchive({{"a", "first"}, {"b", "second"}}));
    // Appending member 1 from the archive itself ten times gives 2 + 10 = 12 members.
    for (int i = 0; i < 10; ++i) archive.AppendMember(archive, 1);
    ASSERT_EQ(archive.MemberCount(), 12u);
    std::vector<ArchiveMember> expected = {{"a", "first"}};
    expected.insert(expected.end(), 11, ArchiveMember{"b", "second"});
    ASSERT_EQ(archive.Write(dir / "OUT.ODA"), 0);
    EXPECT_TRUE(ReadFile(dir / "OUT.ODA") == MakeOdaArchive(expected));
}

TEST(OdaArchiveWrite, AnArchiveBeyondTheFormatsOffsetsIsRefusedBeforeAnythingIsWritten) {
    // 257 references to one shared 16 MiB member reach past 2^32 bytes without copying data.
    TempDir dir;
    // 16u << 20 is 16 MiB; after the loop there are 257 members, and 257 × 16 MiB = 4 GiB + 16 MiB
    // of data.
    OdaArchive archive = Loaded(dir / "IN.ODA", MakeOdaArchive({{"big", std::string(16u << 20, 'b')}}));
    for (int i = 0; i < 256; ++i) archive.AppendMember(archive, 0);
    EXPECT_EQ(archive.Write(dir / "NEW.ODA"), -1);
    // The size is checked before the output file is created.
    EXPECT_FALSE(fs::exists(dir / "NEW.ODA"));
    // Its directory-only form has no data and fits.
    EXPECT_EQ(archive.WriteDirectoryOnly(dir / "HDDYNAUD.ODA"), 0);
}

TEST(OdaArchiveWrite, DirectoryOnlyFormKeepsNamesAndInfoWithoutData) {
    const std::vector<ArchiveMember> members = {{"dyn\\a.pcm", "aaaa", 7}, {"dyn\\b.pcm", "bb", 8}, {"c", "", 9}};
    TempDir dir;
    OdaArchive archive = Loaded(dir / "DYNAUDIO.ODA", MakeOdaArchive(members));
    ASSERT_EQ(archive.WriteDirectoryOnly(dir / "HDDYNAUD.ODA"), 0);
    // The expected file keeps each name and info word but none of the data.
    EXPECT_TRUE(ReadFile(dir / "HDDYNAUD.ODA") == test::MakeDirectoryOnlyArchive(members));
    // The archive itself is untouched.
    EXPECT_EQ(archive.MemberSize(0), 4u);
}

TEST(OdaArchiveWrite, ReportsTheDataOfEachMember) {
    TempDir dir;
    OdaArchive archive = Loaded(dir / "IN.ODA", MakeOdaArchive(test::SampleMembers(100000, 13)));
    int reports = 0;
    // The callback counts every report Progress passes on.
    Progress progress([&](const ProgressSnapshot&) { ++reports; });
    ASSERT_EQ(archive.Write(dir / "OUT.ODA", &progress), 0);
    uint64_t data = 0;
    for (std::size_t i = 0; i < archive.MemberCount(); ++i) data += archive.MemberSize(i);
    // After Write the snapshot is in phase Preparing with both counts equal to the total size of
    // the members' data, so progress is counted in data bytes.
    EXPECT_EQ(progress.Snapshot(), (ProgressSnapshot{Phase::Preparing, data, data}));
    // One report beyond the one per member.
    EXPECT_EQ(reports, static_cast<int>(1 + archive.MemberCount()));
}

TEST(OdaArchiveWrite, AFileThatCannotBeCreatedIsMinus10) {
    TempDir dir;
    OdaArchive archive = Loaded(dir / "IN.ODA", MakeOdaArchive({{"a", "x"}}));
    EXPECT_EQ(archive.Write(dir / "missing" / "NEW.ODA"), -10);
    EXPECT_EQ(archive.WriteDirectoryOnly(dir / "missing" / "HDDYNAUD.ODA"), -10);
    // Neither call creates the missing parent folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(OdaArchiveWrite, AnEmptyArchiveIsJustItsHeader) {
    TempDir dir;
    OdaArchive archive;
    ASSERT_EQ(archive.Write(dir / "NEW.ODA"), 0);
    // With no members only the 64-byte header is written.
    EXPECT_TRUE(ReadFile(dir / "NEW.ODA") == MakeOdaArchive({}));
}

}  // namespace
}  // namespace tw
