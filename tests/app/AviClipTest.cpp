// The clip reader: the clip the build makes, both frame codings, the run-length codes our writer
// does not use, and every kind of damaged or foreign file refused without harm.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "app/AviClip.h"
#include "engine/LittleEndian.h"
#include "resources/animation/AviWriter.h"
#include "resources/animation/ClipFrames.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace tw::app {
namespace {

using clip::FrameCoding;
using test::TempDir;

// Frames read back are compared as colours through pixel(), so the ink goes through the same
// palette the writer stored.
QRgb Colour(clip::Ink ink) {
    const clip::Rgb rgb = clip::kPalette[ink];
    return qRgb(rgb.red, rgb.green, rgb.blue);
}

// Every frame of `read` holds the palette indexes of the drawing.
void ExpectDrawing(const AviClip& read, const clip::ClipPicture& drawn) {
    ASSERT_EQ(read.frames.size(), drawn.frames.size());
    for (size_t frame = 0; frame < drawn.frames.size(); ++frame) {
        const QImage& image = read.frames[frame];
        ASSERT_EQ(image.size(), QSize(drawn.width, drawn.height));
        // memcmp over drawn.width bytes of each scan line holds only if the frame read keeps one
        // byte a pixel, the palette index, with rows top first.
        for (int y = 0; y < drawn.height; ++y)
            ASSERT_EQ(std::memcmp(image.constScanLine(y), drawn.frames[frame].data() + y * drawn.width, drawn.width), 0)
                << "frame " << frame << ", row " << y;
    }
}

TEST(AviClip, TheClipOfTheProgramDataFolderReads) {
    // The build's own clip is read from disk, not written here, so this checks the file that
    // ships.
    const auto read = LoadAviClip(TW_CLIP_FILE);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->frames.size(), static_cast<size_t>(clip::kFrames));
    EXPECT_EQ(read->frames.front().size(), QSize(clip::kWidth, clip::kHeight));
    // Worked example: 1000 × kScale 2 / kRate 25 = 80 milliseconds a frame.
    EXPECT_EQ(read->frameMilliseconds, 80);
    EXPECT_EQ(read->frames[0].pixel(0, 0), Colour(clip::kBackground));
    EXPECT_EQ(read->frames[0].pixel(clip::kLightX, clip::kLightY), Colour(clip::kLightOn));
    // The light is lit while frame < kFrames / 2, so frame 10 of 20 is the first dark frame.
    EXPECT_EQ(read->frames[clip::kFrames / 2].pixel(clip::kLightX, clip::kLightY), Colour(clip::kLightOff));
}

TEST(AviClip, BothCodingsGiveTheDrawing) {
    const clip::ClipPicture drawn = clip::KavoClip();
    for (FrameCoding coding : {FrameCoding::Rle8, FrameCoding::Uncompressed}) {
        // The file goes through the writer and the reader in memory only, so any mismatch lies
        // between the two.
        const auto read = ReadAviClip(clip::WriteAvi(drawn, coding));
        ASSERT_TRUE(read);
        ExpectDrawing(*read, drawn);
    }
}

// A clip of 8 x 2 pixels and two frames: the first all of index 1, the second given as codes.
// Eight bytes of codes replace the second frame's own (two rows of one run and an end code each).
struct CodesCase {
    const char* what;
    std::string codes;
    // Frame 1 is the one overwritten, so pixels the codes leave alone keep index 1 from frame 0.
    std::vector<uint8_t> pixels;  // the second frame, top row first; empty: refused
};

std::string TinyClip(const std::string& secondFrameCodes) {
    clip::ClipPicture tiny;
    tiny.width = 8;
    tiny.height = 2;
    tiny.palette.assign(clip::kPalette.begin(), clip::kPalette.end());
    tiny.frames = {std::vector<uint8_t>(16, 1), std::vector<uint8_t>(16, 2)};
    std::string bytes = clip::WriteAvi(tiny, FrameCoding::Rle8);
    // The search runs back from idx1, so it skips the "00dc" codes in the index that follows and
    // lands on the last frame chunk in movi.
    const size_t second = bytes.rfind("00dc", bytes.find("idx1"));
    // The writer gives each uniform 8-pixel row a run plus a two-byte end code, 8 bytes for the
    // frame; codes of another length would shift every following chunk.
    EXPECT_EQ(secondFrameCodes.size(), ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data() + second + 4)));
    // The chunk's code and size take 8 bytes, so its body starts at second + 8.
    bytes.replace(second + 8, secondFrameCodes.size(), secondFrameCodes);
    return bytes;
}

TEST(AviClip, RunLengthCodesDrawOverThePreviousFrame) {
    using std::string_literals::operator""s;
    // The codes start on the bottom row, since rows are stored bottom-up, so bottom-row changes
    // show at positions 8 to 15 here. In the first case, escape 0 and count 3 give literals 5, 6,
    // 7, then a pad byte to an even length, then 0 1 ends the bitmap.
    const std::vector<CodesCase> cases = {
        {"literal indexes, padded, then the end", "\0\3\5\6\7\0\0\1"s, {1, 1, 1, 1, 1, 1, 1, 1, 5, 6, 7, 1, 1, 1, 1, 1}},
        {"a move right and up, then a run", "\0\2\2\1\2\4\0\1"s, {1, 1, 4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"end of line, then a run on the top row", "\0\0\3\3\0\1\0\0"s, {3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a run past the row", "\11\3\0\1\0\0\0\0"s, {}},
        {"a move above the picture", "\0\2\0\3\0\1\0\0"s, {}},
        {"literal indexes past the row", "\6\1\0\3\1\1\1\0"s, {}},
        {"literal indexes past the codes", "\0\7\1\1\1\1\1\1"s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = ReadAviClip(TinyClip(c.codes));
        // An empty pixels list marks a case the reader must refuse.
        if (c.pixels.empty()) {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read);
        ASSERT_EQ(read->frames.size(), 2u);
        std::vector<uint8_t> pixels;
        // Both rows are copied top row first, 8 bytes each, to match the layout of c.pixels.
        for (int y = 0; y < 2; ++y)
            pixels.insert(pixels.end(), read->frames[1].constScanLine(y), read->frames[1].constScanLine(y) + 8);
        EXPECT_EQ(pixels, c.pixels);
    }
}

// `bytes` with the 32-bit word `value` at `offset` bytes into the body of the first chunk `code`
// (-8: its code, -4: its size).
std::string Patched(std::string bytes, const char* code, std::ptrdiff_t offset, uint32_t value) {
    // The search is for the first occurrence anywhere in bytes; for "00dc" that is the first frame
    // chunk, as no earlier chunk contains those characters.
    const size_t at = bytes.find(std::string(code, 4));
    EXPECT_NE(at, std::string::npos) << code;
    unsigned char* body = reinterpret_cast<unsigned char*>(bytes.data() + at + 8);
    WriteLe32(body + offset, value);
    return bytes;
}

// Read as a little-endian word, so Patched writes the code's characters back in their own order.
uint32_t Code(const char* code) { return ReadLe32(reinterpret_cast<const unsigned char*>(code)); }

TEST(AviClip, DamagedOrForeignFilesAreRefused) {
    const std::string good = clip::WriteAvi(clip::KavoClip(), FrameCoding::Rle8);
    ASSERT_TRUE(ReadAviClip(good));
    // The offsets follow the writer's layout. In strf: width 4, height 8, planes and bits 12,
    // compression 16, colours 32. In strh the rate is at 24, and in avih the stream count is at
    // 24. The last case writes bytes FF 00 at the start of the first frame: a run of 255 pixels in
    // a row 240 wide.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nothing", ""},
        {"the RIFF head alone", good.substr(0, 12)},
        {"cut in the header", good.substr(0, 300)},
        {"cut in the frames", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"garbage", test::RandomBytes(4096, 7)},
        {"garbage after a RIFF AVI head", good.substr(0, 12) + test::RandomBytes(good.size() - 12, 8)},
        {"not an AVI", Patched(good, "RIFF", 0, Code("WAVE"))},
        {"a sound stream", Patched(good, "strh", 0, Code("auds"))},
        {"two streams", Patched(good, "avih", 24, 2)},
        {"RLE4 frames", Patched(good, "strf", 16, 2)},
        {"JPEG frames", Patched(good, "strf", 16, Code("MJPG"))},
        {"24-bit frames", Patched(good, "strf", 12, 1 | (24u << 16))},
        {"no width", Patched(good, "strf", 4, 0)},
        {"too wide", Patched(good, "strf", 4, kMaxClipSide + 1)},
        {"no height", Patched(good, "strf", 8, 0)},
        {"top-down run-length frames", Patched(good, "strf", 8, static_cast<uint32_t>(-clip::kHeight))},
        {"more colours than 8 bits", Patched(good, "strf", 32, 257)},
        {"more colours than the format holds", Patched(good, "strf", 32, 200)},
        {"no rate", Patched(good, "strh", 24, 0)},
        {"a frame of another stream", Patched(good, "00dc", -8, Code("01wb"))},
        {"a frame larger than the file", Patched(good, "00dc", -4, 0x7FFFFFFF)},
        {"a run past the first row", Patched(good, "00dc", 0, 0xFF)},
    };
    TempDir dir;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ReadAviClip(bytes));
        // Each case overwrites the same file, so LoadAviClip sees only the bytes of the current
        // case.
        test::WriteFile(dir / "KAVO.AVI", bytes);
        EXPECT_FALSE(LoadAviClip(dir / "KAVO.AVI"));
    }
}

TEST(AviClip, OnlyARegularFileIsRead) {
    TempDir dir;
    test::WriteFile(dir / "real/KAVO.AVI", clip::WriteAvi(clip::KavoClip(), FrameCoding::Rle8));
    ASSERT_TRUE(LoadAviClip(dir / "real/KAVO.AVI"));
    // The link's target loads on its own, so refusing the link is the only difference being
    // tested.
    fs::create_symlink(dir / "real/KAVO.AVI", dir / "KAVO.AVI");
    EXPECT_FALSE(LoadAviClip(dir / "KAVO.AVI"));
    // A directory and a missing path must both fail without an error escaping the call.
    EXPECT_FALSE(LoadAviClip(dir / "real"));
    EXPECT_FALSE(LoadAviClip(dir / "missing.avi"));
}

}  // namespace
}  // namespace tw::app
