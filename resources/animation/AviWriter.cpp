#include "resources/animation/AviWriter.h"

#include <algorithm>

namespace tw::clip {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX
constexpr uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A chunk: its four-character code, its size and its bytes, padded to an even length.
std::string Chunk(const char* code, const std::string& body) {
    std::string out(code, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}
std::string List(const char* type, const std::string& body) { return Chunk("LIST", std::string(type, 4) + body); }

// Rows bottom-up, as a DIB stores them: each row as runs of one index (at most 255 long), ended by
// the end-of-line code; the last by the end-of-bitmap code instead.
std::string EncodeRle8(const ClipPicture& clip, const std::vector<uint8_t>& frame) {
    std::string out;
    for (int row = clip.height - 1; row >= 0; --row) {
        const uint8_t* pixels = frame.data() + static_cast<size_t>(row) * clip.width;
        for (int x = 0; x < clip.width;) {
            int run = 1;
            while (x + run < clip.width && run < 255 && pixels[x + run] == pixels[x]) ++run;
            out += static_cast<char>(run);
            out += static_cast<char>(pixels[x]);
            x += run;
        }
        out += '\0';
        out += static_cast<char>(row == 0 ? 1 : 0);
    }
    return out;
}

// Rows bottom-up, each padded to a multiple of four bytes.
std::string Uncompressed(const ClipPicture& clip, const std::vector<uint8_t>& frame) {
    const size_t stride = (static_cast<size_t>(clip.width) + 3) & ~size_t{3};
    std::string out;
    for (int row = clip.height - 1; row >= 0; --row) {
        const char* pixels = reinterpret_cast<const char*>(frame.data()) + static_cast<size_t>(row) * clip.width;
        out.append(pixels, clip.width);
        out.append(stride - clip.width, '\0');
    }
    return out;
}

}  // namespace

std::string WriteAvi(const ClipPicture& clip, FrameCoding coding) {
    const bool rle = coding == FrameCoding::Rle8;
    const char* frameCode = rle ? "00dc" : "00db";
    std::vector<std::string> frames;
    for (const auto& frame : clip.frames) frames.push_back(rle ? EncodeRle8(clip, frame) : Uncompressed(clip, frame));
    size_t largest = 0;
    for (const auto& frame : frames) largest = std::max(largest, frame.size());
    const auto count = static_cast<uint32_t>(frames.size());

    std::string avih;
    Put32(avih, static_cast<uint32_t>(uint64_t{1'000'000} * clip.scale / clip.rate));  // microseconds a frame
    Put32(avih, static_cast<uint32_t>(largest * clip.rate / clip.scale));              // bytes a second at most
    Put32(avih, 0);
    Put32(avih, kHasIndex);
    Put32(avih, count);
    Put32(avih, 0);
    Put32(avih, 1);  // streams
    Put32(avih, static_cast<uint32_t>(largest));
    Put32(avih, clip.width);
    Put32(avih, clip.height);
    for (int reserved = 0; reserved < 4; ++reserved) Put32(avih, 0);

    std::string strh("vids", 4);
    strh += rle ? std::string("mrle", 4) : std::string(4, '\0');
    Put32(strh, 0);  // flags
    Put16(strh, 0);  // priority
    Put16(strh, 0);  // language
    Put32(strh, 0);  // initial frames
    Put32(strh, clip.scale);
    Put32(strh, clip.rate);
    Put32(strh, 0);  // start
    Put32(strh, count);
    Put32(strh, static_cast<uint32_t>(largest));
    Put32(strh, 0xFFFFFFFF);  // quality: the default
    Put32(strh, 0);           // sample size: frames differ in size
    Put16(strh, 0);
    Put16(strh, 0);
    Put16(strh, clip.width);
    Put16(strh, clip.height);

    std::string strf;  // BITMAPINFOHEADER and the palette
    Put32(strf, 40);
    Put32(strf, clip.width);
    Put32(strf, clip.height);
    Put16(strf, 1);  // planes
    Put16(strf, 8);  // bits a pixel
    Put32(strf, rle ? kBiRle8 : kBiRgb);
    Put32(strf, static_cast<uint32_t>(largest));
    Put32(strf, 0);
    Put32(strf, 0);
    Put32(strf, static_cast<uint32_t>(clip.palette.size()));
    Put32(strf, 0);
    for (const Rgb& color : clip.palette) {
        strf += static_cast<char>(color.blue);
        strf += static_cast<char>(color.green);
        strf += static_cast<char>(color.red);
        strf += '\0';
    }

    const std::string header = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    std::string movi;
    std::string index;
    for (const auto& frame : frames) {
        Put32(index, 0);
        index.replace(index.size() - 4, 4, frameCode, 4);
        Put32(index, kKeyFrame);
        Put32(index, static_cast<uint32_t>(4 + movi.size()));  // from the list's type code on
        Put32(index, static_cast<uint32_t>(frame.size()));
        movi += Chunk(frameCode, frame);
    }
    const std::string body = std::string("AVI ", 4) + header + List("movi", movi) + Chunk("idx1", index);
    return Chunk("RIFF", body);
}

}  // namespace tw::clip
