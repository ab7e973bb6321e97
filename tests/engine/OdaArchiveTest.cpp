/*
 * Loads archives made by MakeOdaArchive and checks what Load accepts, what it refuses and what it
 * returns. An archive is a 64-byte header, a directory of one fixed-size entry per member, then
 * the members' data. Load returns 0 on success, -10 when the file cannot be opened and -20 when
 * its bytes do not form an archive. A failed Load leaves the archive with no members and leaves
 * the file as it was.
 */
#include "engine/OdaArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ArchiveBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::ArchiveMember;
using test::MakeOdaArchive;
using test::OdaEntryAt;
using test::PutLe16;
using test::PutLe32;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::vector<ArchiveMember> kMembers = {
    {"voice\\hello.pcm", "hello, hello", 0x11},
    {"empty.bin", "", 0x22},
    {"motion\\walk.mtn", std::string("\x01\x00\x02\x00\xFF", 5), 0xDEADBEEF},
};

// Copies a member's bytes into a string so they compare with EXPECT_EQ and print on failure.
std::string DataOf(const OdaArchive& archive, std::size_t i) {
    auto data = archive.MemberData(i);
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Streams the index after each check so a failure names the member it is about.
void ExpectMembers(const OdaArchive& archive, const std::vector<ArchiveMember>& members) {
    ASSERT_EQ(archive.MemberCount(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(archive.MemberName(i), members[i].name) << i;
        EXPECT_EQ(archive.MemberInfo(i), members[i].memberInfo) << i;
        EXPECT_EQ(archive.MemberSize(i), members[i].data.size()) << i;
        EXPECT_EQ(DataOf(archive, i), members[i].data) << i;
    }
}

TEST(OdaArchiveLoad, ReadsEveryMember) {
    TempDir dir;
    WriteFile(dir / "AUDIO.ODA", MakeOdaArchive(kMembers));
    OdaArchive archive;
    ASSERT_EQ(archive.Load(dir / "AUDIO.ODA"), 0);
    ExpectMembers(archive, kMembers);
    // The members' data lie one after the other in one buffer.
    EXPECT_EQ(archive.MemberData(2).data(), archive.MemberData(0).data() + kMembers[0].data.size());
}

TEST(OdaArchiveLoad, AcceptsWhatTheFormatLeavesOpen) {
    std::string oddHeaderWords = MakeOdaArchive(kMembers);
    // Header bytes 4, 6 and 12 get values the builder never writes, and Load must still accept the
    // file.
    PutLe16(oddHeaderWords, 4, 0x1234);
    PutLe16(oddHeaderWords, 6, 7);
    PutLe32(oddHeaderWords, 12, 200);
    // Data is found by position; the offsets are never used, so any value is accepted. (An offset
    // past the end once made a media archive "not found" and a package "invalid".)
    std::string oddOffsets = MakeOdaArchive(kMembers);
    // Offset 0 points at the file's start and 64 at the directory, neither at the member's data.
    PutLe32(oddOffsets, OdaEntryAt(0) + test::kOdaEntryOffsetAt, 0);
    PutLe32(oddOffsets, OdaEntryAt(2) + test::kOdaEntryOffsetAt, 64);
    auto withOffset = [](std::size_t member, uint32_t offset) {
        std::string bytes = MakeOdaArchive(kMembers);
        PutLe32(bytes, OdaEntryAt(member) + test::kOdaEntryOffsetAt, offset);
        return bytes;
    };
    // The size of the unpatched archive; patching a word in place does not change it.
    const uint32_t fileSize = static_cast<uint32_t>(MakeOdaArchive(kMembers).size());
    // The directory-only case has entries but no data, so each member loads with its name and info
    // word and empty data.
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<ArchiveMember> members;
    } cases[] = {
        {"header words 4, 6 and 12 with other values", oddHeaderWords, kMembers},
        {"offsets that do not follow the data", oddOffsets, kMembers},
        {"an empty member's offset past the end", withOffset(1, fileSize + 1000), kMembers},
        {"a member's offset and size reaching past the end", withOffset(2, fileSize - 4), kMembers},
        {"an offset near 2^32", withOffset(2, 0xFFFFFFFEu), kMembers},
        {"bytes after the last member", MakeOdaArchive(kMembers) + "trailing", kMembers},
        {"no members", MakeOdaArchive({}), {}},
        {"directory only", test::MakeDirectoryOnlyArchive(kMembers),
         {{kMembers[0].name, "", 0x11}, {kMembers[1].name, "", 0x22}, {kMembers[2].name, "", 0xDEADBEEF}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "MOTION.ODA", c.bytes);
        OdaArchive archive;
        EXPECT_EQ(archive.Load(dir / "MOTION.ODA"), 0) << c.label;
        // The Load check carries its own label, so the trace is needed only for ExpectMembers'
        // failures.
        SCOPED_TRACE(c.label);
        ExpectMembers(archive, c.members);
    }
}

TEST(OdaArchiveLoad, ANameFillingItsWholeFieldIsCutAtTheField) {
    std::string bytes = MakeOdaArchive({{"x", "data"}});
    // Fills the whole 128-byte name field with 'n', leaving no NUL in it; the name is taken as all
    // 128 bytes and the data is still found.
    bytes.replace(OdaEntryAt(0) + test::kOdaEntryNameAt, 128, std::string(128, 'n'));
    TempDir dir;
    WriteFile(dir / "LED.ODA", bytes);
    OdaArchive archive;
    ASSERT_EQ(archive.Load(dir / "LED.ODA"), 0);
    EXPECT_EQ(archive.MemberName(0), std::string(128, 'n'));
    EXPECT_EQ(DataOf(archive, 0), "data");
}

TEST(OdaArchiveLoad, InflatesAGzipArchiveInPlaceFirst) {
    const std::string plain = MakeOdaArchive(kMembers);
    TempDir dir;
    test::GzipFields named;
    named.name = "AUDIO.ODA";
    named.comment = "archive";
    // The gzip header's optional file name and comment fields must be skipped before the
    // compressed data.
    WriteFile(dir / "AUDIO.ODA", test::MakeGzip(plain, named));
    OdaArchive archive;
    ASSERT_EQ(archive.Load(dir / "AUDIO.ODA"), 0);
    ExpectMembers(archive, kMembers);
    // Load has replaced the gzip file with the plain archive it inflated.
    EXPECT_TRUE(ReadFile(dir / "AUDIO.ODA") == plain);
}

TEST(OdaArchiveLoad, RefusesWhatTheFileCannotHold) {
    const std::string good = MakeOdaArchive(kMembers);
    // Copies the good archive and overwrites one little-endian 32-bit word at a byte position.
    auto patched = [&](std::size_t at, uint32_t value) {
        std::string bytes = good;
        PutLe32(bytes, at, value);
        return bytes;
    };
    const std::size_t size1 = OdaEntryAt(1) + test::kOdaEntrySizeAt;
    // Sizes of 0x80000000, 0x80000000 and member 2's 5 add to 2^32 + 5, which a 32-bit sum wraps
    // to 5; the file's 17 data bytes would then seem enough.
    std::string sizesPast4GiB = patched(OdaEntryAt(0) + test::kOdaEntrySizeAt, 0x80000000u);
    PutLe32(sizesPast4GiB, size1, 0x80000000u);
    // The first 40 bytes of a gzip stream followed by 30 bytes of 0xEE, so inflating fails
    // partway.
    const std::string damagedGzip = test::MakeGzip(good).substr(0, 40) + std::string(30, '\xEE');

    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"not an archive", "ODAX" + good.substr(4)},
        {"shorter than the header", good.substr(0, 63)},
        {"empty file", ""},
        {"count of 2^32 - 1", patched(test::kOdaCountAt, 0xFFFFFFFFu)},
        {"count one more than the directory holds", patched(test::kOdaCountAt, 4)},
        {"directory cut short", good.substr(0, OdaEntryAt(2) + 100)},
        {"data one byte short", good.substr(0, good.size() - 1)},
        {"a size of almost 4 GiB", patched(size1, 0xFFFFFFF0u)},
        {"a size one byte more than the data", patched(size1, 1)},
        {"sizes adding up past 2^32", sizesPast4GiB},
        {"gzip file that does not inflate", damagedGzip},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "AUDIO.ODA", good);
        OdaArchive archive;
        // Each case first loads the good archive, so the count check below shows that a failed
        // Load also drops the members of an earlier Load.
        ASSERT_EQ(archive.Load(dir / "AUDIO.ODA"), 0);
        WriteFile(dir / "AUDIO.ODA", c.bytes);
        EXPECT_EQ(archive.Load(dir / "AUDIO.ODA"), -20) << c.label;
        EXPECT_EQ(archive.MemberCount(), 0u) << c.label;
        // A file Load refuses is not rewritten, the damaged gzip file included.
        EXPECT_TRUE(ReadFile(dir / "AUDIO.ODA") == c.bytes) << c.label;
    }
}

TEST(OdaArchiveLoad, AFileThatCannotBeOpenedIsMinus10) {
    TempDir dir;
    // A folder with an archive's name exists but cannot be read as a file, so Load fails on it as
    // on a missing file.
    fs::create_directory(dir / "FOLDER.ODA");
    OdaArchive archive;
    EXPECT_EQ(archive.Load(dir / "MISSING.ODA"), -10);
    EXPECT_EQ(archive.Load(dir / "FOLDER.ODA"), -10);
    EXPECT_EQ(archive.MemberCount(), 0u);
}

}  // namespace
}  // namespace tw
