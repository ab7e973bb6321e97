/*
 * Checks GzipFile's calls against gzip files built on disk: IsGzip on the magic bytes, Inflate
 * into a caller's buffer, UncompressedSize from the trailer, InflateInPlace replacing a file, and
 * Compress writing a .gz beside its source. Test streams come from MakeGzip with GzipFields
 * overrides, so headers and trailers can carry odd flags, methods and ISIZE values, and zlib acts
 * as a second reader of what Compress writes. Each test works in its own TempDir. Results are
 * compared as whole byte strings, and the folder's file names are checked to show that no
 * temporary or partial file is left behind.
 */
#include "engine/GzipFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"
#include "support/ZlibReference.h"

namespace tw {
namespace {

using test::GzipFields;
using test::MakeGzip;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Joins three generated samples of unlike kind into one content, which several tests compress and
// then expect to get back byte for byte.
std::string MixedContent() {
    return test::MotionTable(40000, 1) + test::RandomBytes(30000, 2) + test::PcmTone(50000, 3);
}

// Collects only the names directly inside `folder`, without recursing, so a test can show that a
// finished or failed call left no extra file beside its target.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Result of one Inflate call: its return code, the length it reported, and the bytes it wrote,
// which are kept only when the code is 0.
struct Inflated {
    int result;
    uint32_t length;
    std::string bytes;
};

// GzipFile::Inflate of `gzip` written to a file, into a buffer of `capacity` bytes.
Inflated InflateBytes(std::string_view gzip, uint32_t capacity) {
    TempDir dir;
    WriteFile(dir / "file.gz", gzip);
    // One spare byte keeps the allocation valid when `capacity` is 0; Inflate itself is told only
    // `capacity` through `length`.
    auto buffer = std::make_unique<unsigned char[]>(capacity + 1);
    uint32_t length = capacity;
    // `length` goes in as the buffer size and comes back as the number of bytes written, as the
    // tests below check.
    const int result = GzipFile::Inflate(dir / "file.gz", buffer.get(), length);
    // On failure no buffer bytes are copied, so a failed case never compares stray memory.
    return {result, length, std::string(reinterpret_cast<char*>(buffer.get()), result == 0 ? length : 0)};
}

TEST(GzipIsGzip, LooksAtTheFirstTwoBytesOnly) {
    struct Case {
        const char* label;
        std::string bytes;
        bool expected;
    } cases[] = {
        {"gzip file", MakeGzip("content"), true},
        {"magic alone", std::string("\x1F\x8B", 2), true},
        {"plain archive", test::MakeOdaArchive({{"a", "x"}}), false},
        {"first magic byte only", std::string("\x1F", 1), false},
        {"magic bytes swapped", std::string("\x8B\x1F\x08\x00", 4), false},
        {"empty file", "", false},
    };
    // The same path is rewritten for each case, so each IsGzip call sees only that case's bytes.
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "file", c.bytes);
        EXPECT_EQ(GzipFile::IsGzip(dir / "file"), c.expected) << c.label;
    }
    // A missing path and a folder both give false rather than an error.
    EXPECT_FALSE(GzipFile::IsGzip(dir / "missing"));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(GzipFile::IsGzip(dir / "folder"));
}

TEST(GzipInflate, OptionalHeaderFieldsDoNotChangeTheContent) {
    // Every case inflates the same content and only the header fields vary, so any difference in
    // the output means a header field was read as data.
    const std::string content = MixedContent();
    GzipFields withNameAndComment;
    withNameAndComment.name = "AUDIO.ODA";
    withNameAndComment.comment = "made for the robot";
    GzipFields everyField = withNameAndComment;
    // An extra field laid out as two ID bytes, a little-endian length of 4, then exactly four data
    // bytes.
    everyField.extra = std::string("AP\x04\x00wxyz", 8);
    everyField.headerCrc = true;
    everyField.modificationTime = 0x5F000000;
    everyField.extraFlags = 2;
    everyField.operatingSystem = 0;
    // Set explicitly to empty strings, unlike the unset defaults of the first case, so zero-length
    // fields must be skipped without consuming data.
    GzipFields emptyFields;
    emptyFields.extra = "";
    emptyFields.name = "";
    emptyFields.comment = "";
    GzipFields storedBlocks;
    // Level 0 makes the writer store the data in uncompressed deflate blocks.
    storedBlocks.level = 0;

    struct Case {
        const char* label;
        GzipFields fields;
    } cases[] = {
        {"no optional field", {}},
        {"name and comment", withNameAndComment},
        {"extra field, name, comment and header CRC", everyField},
        {"empty extra field, name and comment", emptyFields},
        {"stored deflate blocks", storedBlocks},
    };
    for (const auto& c : cases) {
        // The buffer is exactly the content size, so success also shows that Inflate needs no
        // spare room past the last byte.
        const auto inflated = InflateBytes(MakeGzip(content, c.fields), static_cast<uint32_t>(content.size()));
        EXPECT_EQ(inflated.result, 0) << c.label;
        EXPECT_EQ(inflated.length, content.size()) << c.label;
        EXPECT_TRUE(inflated.bytes == content) << c.label;
    }
}

TEST(GzipInflate, OutputLengthIsTheRealContentWhenTheBufferIsLarger) {
    const std::string content = MixedContent();
    GzipFields largerIsize;
    // The trailer claims 5000 more bytes than the stream holds. UncompressedSize reports the
    // claim, and Inflate, given a buffer that large, still returns the real length.
    largerIsize.isize = static_cast<uint32_t>(content.size() + 5000);
    const std::string gzip = MakeGzip(content, largerIsize);

    uint32_t size = 0;
    TempDir dir;
    WriteFile(dir / "file.gz", gzip);
    ASSERT_EQ(GzipFile::UncompressedSize(dir / "file.gz", size), 0);
    EXPECT_EQ(size, content.size() + 5000);
    const auto inflated = InflateBytes(gzip, size);
    EXPECT_EQ(inflated.result, 0);
    EXPECT_EQ(inflated.length, content.size());
    EXPECT_TRUE(inflated.bytes == content);
}

TEST(GzipInflate, AStreamThatDoesNotEndWithinTheBufferFails) {
    const std::string content = MixedContent();
    // One byte too small: the stream cannot end inside the buffer, so Inflate reports failure
    // instead of returning truncated output.
    const auto inflated = InflateBytes(MakeGzip(content), static_cast<uint32_t>(content.size() - 1));
    EXPECT_EQ(inflated.result, 1);
}

TEST(GzipInflate, RefusesBrokenHeadersAndStreams) {
    const std::string content = "ODAR and some archive bytes, ODAR and some archive bytes";
    // The intact stream; its first ten bytes are the fixed header that the damaged cases below
    // reuse.
    const std::string good = MakeGzip(content);
    GzipFields method7;
    method7.method = 7;
    GzipFields reserved40;
    reserved40.moreFlags = 0x40;
    GzipFields reserved80;
    reserved80.moreFlags = 0x80;
    // The header announces fields that run past the end of the file.
    std::string extraPastEnd = good.substr(0, 10);
    // Byte 3 is the flags byte. 0x04 announces an extra field whose two-byte length, 0xFFFF, is
    // far more than the five bytes that follow.
    extraPastEnd[3] = 0x04;
    extraPastEnd += std::string("\xFF\xFF", 2) + "short";
    std::string nameWithoutEnd = good.substr(0, 10);
    // 0x08 announces a name, but no terminating zero byte ever comes.
    nameWithoutEnd[3] = 0x08;
    nameWithoutEnd += "AUDIO.ODA without its terminating byte";
    std::string crcPastEnd = good.substr(0, 10);
    // 0x02 announces a two-byte header CRC, and only one byte follows.
    crcPastEnd[3] = 0x02;
    crcPastEnd += "\x01";

    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"method 7", MakeGzip(content, method7)},
        {"reserved flag 0x40", MakeGzip(content, reserved40)},
        {"reserved flag 0x80", MakeGzip(content, reserved80)},
        {"extra field past the end", extraPastEnd},
        {"name past the end", nameWithoutEnd},
        {"header CRC past the end", crcPastEnd},
        {"header only", good.substr(0, 10)},
        // Zeros read after the cut would end this fixed-code block early: the stream must end
        // within the file's own bytes.
        {"deflate data cut short", good.substr(0, good.size() / 2)},
        {"deflate data cut short, trailer kept", good.substr(0, 20) + good.substr(good.size() - 8)},
        {"deflate data damaged", good.substr(0, 10) + std::string(20, '\xFF') + good.substr(30)},
        {"not gzip", content},
        {"one magic byte", std::string("\x1F", 1)},
    };
    for (const auto& c : cases) {
        // 4096 bytes is far more than the content needs, so each failure comes from the file's
        // bytes, not from the buffer.
        EXPECT_EQ(InflateBytes(c.bytes, 4096).result, 1) << c.label;
    }
}

TEST(GzipInflate, EmptyAndMissingFiles) {
    TempDir dir;
    WriteFile(dir / "empty.gz", "");
    unsigned char buffer[16];
    uint32_t length = 7;
    // An empty file counts as success with nothing written, and `length` keeps its input value of
    // 7.
    EXPECT_EQ(GzipFile::Inflate(dir / "empty.gz", buffer, length), 0);
    EXPECT_EQ(length, 7u);
    // A missing file fails.
    EXPECT_EQ(GzipFile::Inflate(dir / "missing.gz", buffer, length), 1);
}

TEST(GzipUncompressedSize, IsTheTrailerIsizeWhenTheFileCanHoldIt) {
    // Ten MiB of zeros deflate about as far as deflate goes: the real ISIZE is accepted.
    const std::string zeros(10 * 1024 * 1024, '\0');
    GzipFields absurd;
    // An ISIZE of 0xFFFFFFFF is more than deflate data this short could expand to, so
    // UncompressedSize refuses it.
    absurd.isize = 0xFFFFFFFFu;
    GzipFields level9;
    level9.level = 9;
    // Seven bytes of content. Cut to 17 bytes, the file is one byte short of a 10-byte header plus
    // an 8-byte trailer.
    const std::string good = MakeGzip("content");
    struct Case {
        const char* label;
        std::string bytes;
        int expected;
        uint32_t size;
    } cases[] = {
        {"ordinary file", good, 0, 7},
        {"highly compressed file", MakeGzip(zeros, level9), 0, static_cast<uint32_t>(zeros.size())},
        {"ISIZE no deflate data could reach", MakeGzip("content", absurd), 1, 0},
        {"empty file", "", 1, 0},
        {"too short for header and trailer", good.substr(0, 17), 1, 0},
        {"not gzip", test::MakeOdaArchive({{"a", std::string(40, 'x')}}), 1, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "file.gz", c.bytes);
        // `size` is reset for each case and must still be 0 after every failure, so the call sets
        // it only on success.
        uint32_t size = 0;
        EXPECT_EQ(GzipFile::UncompressedSize(dir / "file.gz", size), c.expected) << c.label;
        EXPECT_EQ(size, c.size) << c.label;
    }
    uint32_t size = 0;
    EXPECT_EQ(GzipFile::UncompressedSize(dir / "missing.gz", size), 1);
}

TEST(GzipInflateInPlace, ReplacesTheFileByItsContentAndLeavesNothingElse) {
    const std::string content = MixedContent();
    TempDir dir;
    GzipFields named;
    named.name = "AUDIO.ODA";
    // The gzip header carries a name, but InflateInPlace still keeps the path it was given.
    WriteFile(dir / "AUDIO.ODA", MakeGzip(content, named));
    ASSERT_TRUE(GzipFile::InflateInPlace(dir / "AUDIO.ODA"));
    EXPECT_TRUE(ReadFile(dir / "AUDIO.ODA") == content);
    // No temporary or leftover file stands beside the result.
    EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"AUDIO.ODA"});

    // An empty content inflates to an empty file.
    WriteFile(dir / "EMPTY.ODA", MakeGzip(""));
    ASSERT_TRUE(GzipFile::InflateInPlace(dir / "EMPTY.ODA"));
    EXPECT_EQ(fs::file_size(dir / "EMPTY.ODA"), 0u);
}

TEST(GzipInflateInPlace, AFailureLeavesTheFileExactlyAsItWas) {
    const std::string content = MixedContent();
    const std::string good = MakeGzip(content);
    GzipFields smallerIsize;
    // 100 bytes is far below the real content length, so the content cannot match the size the
    // trailer gives.
    smallerIsize.isize = 100;
    GzipFields absurdIsize;
    // 0xFFFFFF00 is more than this compressed file could expand to.
    absurdIsize.isize = 0xFFFFFF00u;
    GzipFields method9;
    method9.method = 9;
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"ISIZE smaller than the content", MakeGzip(content, smallerIsize)},
        {"ISIZE the file cannot hold", MakeGzip(content, absurdIsize)},
        {"deflate data cut short, trailer kept", good.substr(0, good.size() / 2) + good.substr(good.size() - 8)},
        {"deflate data damaged", good.substr(0, 12) + std::string(64, '\xFF') + good.substr(76)},
        {"method 9", MakeGzip(content, method9)},
        {"not gzip", content},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so the file-name check sees only that case's leftovers.
        TempDir dir;
        WriteFile(dir / "AUDIO.ODA", c.bytes);
        EXPECT_FALSE(GzipFile::InflateInPlace(dir / "AUDIO.ODA")) << c.label;
        // The original bytes are compared whole, so even a partly rewritten file would fail here.
        EXPECT_TRUE(ReadFile(dir / "AUDIO.ODA") == c.bytes) << c.label;
        EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"AUDIO.ODA"}) << c.label;
    }
    TempDir dir;
    EXPECT_FALSE(GzipFile::InflateInPlace(dir / "missing.oda"));
    // Neither a missing path nor an empty path creates anything in the folder.
    EXPECT_FALSE(GzipFile::InflateInPlace(""));
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(GzipInflateInPlace, AReplacementThatCannotBeWrittenLeavesTheFile) {
    const std::string gzip = MakeGzip("archive bytes");
    TempDir dir;
    WriteFile(dir / "AUDIO.ODA", gzip);
    // A folder holds the name of the temporary file.
    WriteFile(dir / "AUDIO.ODA.tw-inflate" / "kept", "x");
    // The temporary name is taken by a folder, so writing the replacement fails before the
    // original is touched.
    EXPECT_FALSE(GzipFile::InflateInPlace(dir / "AUDIO.ODA"));
    EXPECT_TRUE(ReadFile(dir / "AUDIO.ODA") == gzip);
    // The blocking folder and its content are neither removed nor changed.
    EXPECT_EQ(ReadFile(dir / "AUDIO.ODA.tw-inflate" / "kept"), "x");
}

TEST(GzipCompress, WritesZlibsGzipFileBesideTheSource) {
    const std::string content = MixedContent();
    TempDir dir;
    WriteFile(dir / "MOTION.ODA", content);
    // An older, longer file of the same name is replaced, not overwritten in part.
    WriteFile(dir / "MOTION.ODA.gz", std::string(content.size() * 2, 'x'));
    GzipFile gzip;
    fs::path gzPath;
    // On success the out path becomes the source path with .gz appended, and the source itself is
    // left in place.
    ASSERT_TRUE(gzip.Compress(dir / "MOTION.ODA", gzPath));
    EXPECT_EQ(gzPath, dir / "MOTION.ODA.gz");
    EXPECT_TRUE(ReadFile(dir / "MOTION.ODA") == content);

    const std::string written = ReadFile(gzPath);
    // Magic, deflate, no flags, time 0, extra flags 0; the operating system byte is the writer's.
    ASSERT_GT(written.size(), 18u);
    EXPECT_EQ(written.substr(0, 9), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00", 9));
    // The output must be smaller than the input, so the data was really deflated and not stored.
    EXPECT_LT(written.size(), content.size());
    const auto zlibReading = test::GunzipWithZlib(written);
    ASSERT_TRUE(zlibReading.has_value());
    EXPECT_TRUE(*zlibReading == content);
    // The last four bytes are the little-endian ISIZE, which must equal the source length.
    EXPECT_EQ(test::GetLe32(written, written.size() - 4), content.size());

    // InflateInPlace reads the written file back to the same content, so both directions agree.
    ASSERT_TRUE(GzipFile::InflateInPlace(gzPath));
    EXPECT_TRUE(ReadFile(gzPath) == content);
}

// A source of several pieces is compressed a piece at a time on both cores, and the pieces are
// joined into one deflate stream that any reader reads whole.
TEST(GzipCompress, ALargeSourceIsOneDeflateStream) {
    // Asks for three samples of 3 << 20 bytes each, a MiB of zeros and a three-byte tail, so the
    // source spans several pieces and the last one is short.
    const std::string content = test::MotionTable(3 << 20, 1) + test::RandomBytes(3 << 20, 2) +
                                test::PcmTone(3 << 20, 3) + std::string(1 << 20, '\0') + "end";
    TempDir dir;
    WriteFile(dir / "AUDIO.ODA", content);
    fs::path gzPath;
    ASSERT_TRUE(GzipFile::Compress(dir / "AUDIO.ODA", gzPath));
    const std::string written = ReadFile(gzPath);
    // zlib reads the file whole and gets the content, so the joined pieces form one valid stream
    // with one trailer.
    EXPECT_EQ(test::GunzipWithZlib(written), std::optional<std::string>(content));
    ASSERT_TRUE(GzipFile::InflateInPlace(gzPath));
    EXPECT_TRUE(ReadFile(gzPath) == content);
}

TEST(GzipCompress, AnEmptySourceGivesAGzipFileOfNothing) {
    TempDir dir;
    WriteFile(dir / "LED.ODA", "");
    GzipFile gzip;
    fs::path gzPath;
    ASSERT_TRUE(gzip.Compress(dir / "LED.ODA", gzPath));
    const std::string written = ReadFile(gzPath);
    EXPECT_EQ(test::GunzipWithZlib(written), std::optional<std::string>(""));
    // `size` starts at 1, so the check shows that UncompressedSize really wrote 0.
    uint32_t size = 1;
    EXPECT_EQ(GzipFile::UncompressedSize(gzPath, size), 0);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(GzipFile::InflateInPlace(gzPath));
    EXPECT_EQ(fs::file_size(gzPath), 0u);
}

TEST(GzipCompress, FailuresLeaveTheOutPathAndNoGzipFile) {
    TempDir dir;
    fs::create_directory(dir / "FOLDER.ODA");
    WriteFile(dir / "BLOCKED.ODA", "data");
    // A folder at the .gz name makes the output file impossible to create.
    fs::create_directory(dir / "BLOCKED.ODA.gz");
    struct Case {
        const char* label;
        fs::path source;
    } cases[] = {
        {"no source", ""},
        {"missing source", dir / "MISSING.ODA"},
        {"source is a folder", dir / "FOLDER.ODA"},
        {"gzip file cannot be created", dir / "BLOCKED.ODA"},
    };
    for (const auto& c : cases) {
        GzipFile gzip;
        // `gzPath` must keep this sentinel value after every failure.
        fs::path gzPath = "unchanged";
        EXPECT_FALSE(gzip.Compress(c.source, gzPath)) << c.label;
        EXPECT_EQ(gzPath, fs::path("unchanged")) << c.label;
    }
    // After all four failures the folder holds only what the test made: no partial or temporary
    // gzip file.
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"BLOCKED.ODA", "BLOCKED.ODA.gz", "FOLDER.ODA"}));
    EXPECT_TRUE(fs::is_directory(dir / "BLOCKED.ODA.gz"));
}

}  // namespace
}  // namespace tw
