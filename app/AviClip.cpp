#include "app/AviClip.h"

#include <algorithm>
#include <cstring>

#include "engine/LittleEndian.h"
#include "platform/RegularFile.h"

namespace tw::app {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr size_t kBitmapInfoSize = 40;
constexpr size_t kStreamHeaderSize = 48;  // up to and including the sample size
constexpr size_t kMainHeaderSize = 56;

uint32_t Le32(std::string_view bytes, size_t at) {
    return ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}
uint16_t Le16(std::string_view bytes, size_t at) {
    return ReadLe16(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}
bool IsCode(std::string_view bytes, size_t at, const char* code) { return bytes.substr(at, 4) == std::string_view(code, 4); }

struct Chunk {
    std::string_view code;
    std::string_view body;
    // For a LIST, its type; body then starts after the type.
    std::string_view listType;
};

// The chunks of a list's body, in order. Refused when a chunk claims more bytes than the body
// holds (the pad byte after an odd-sized last chunk may be missing).
std::optional<std::vector<Chunk>> Chunks(std::string_view body) {
    std::vector<Chunk> chunks;
    size_t at = 0;
    while (at < body.size()) {
        if (body.size() - at < 8) return std::nullopt;
        const uint32_t size = Le32(body, at + 4);
        if (size > body.size() - at - 8) return std::nullopt;
        Chunk chunk{body.substr(at, 4), body.substr(at + 8, size), {}};
        if (chunk.code == "LIST") {
            if (size < 4) return std::nullopt;
            chunk.listType = chunk.body.substr(0, 4);
            chunk.body.remove_prefix(4);
        }
        chunks.push_back(chunk);
        at += 8 + size + (size & 1);
    }
    return chunks;
}

struct VideoFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    bool rle = false;
    QList<QRgb> palette;
    int frameMilliseconds = 0;
};

// The stream's header and format: one video stream of 8-bit frames with a palette.
std::optional<VideoFormat> ReadStream(std::string_view strl) {
    auto chunks = Chunks(strl);
    if (!chunks) return std::nullopt;
    std::optional<std::string_view> strh, strf;
    for (const Chunk& chunk : *chunks) {
        if (chunk.code == "strh" && !strh) strh = chunk.body;
        else if (chunk.code == "strf" && !strf) strf = chunk.body;
    }
    if (!strh || !strf || strh->size() < kStreamHeaderSize || !IsCode(*strh, 0, "vids")) return std::nullopt;
    const uint64_t scale = Le32(*strh, 20);
    const uint64_t rate = Le32(*strh, 24);
    if (scale == 0 || rate == 0 || 1000 * scale > kMaxFrameMilliseconds * rate) return std::nullopt;

    VideoFormat format;
    format.frameMilliseconds = static_cast<int>(std::max<uint64_t>(1, (1000 * scale + rate / 2) / rate));
    if (strf->size() < kBitmapInfoSize) return std::nullopt;
    const uint32_t headerSize = Le32(*strf, 0);
    const auto width = static_cast<int32_t>(Le32(*strf, 4));
    const auto height = static_cast<int32_t>(Le32(*strf, 8));
    const uint32_t compression = Le32(*strf, 16);
    uint32_t colors = Le32(*strf, 32);
    if (headerSize < kBitmapInfoSize || headerSize > strf->size() || Le16(*strf, 12) != 1 || Le16(*strf, 14) != 8)
        return std::nullopt;
    if (compression != kBiRgb && compression != kBiRle8) return std::nullopt;
    format.rle = compression == kBiRle8;
    // A top-down picture (negative height) can only be uncompressed.
    format.topDown = height < 0 && !format.rle;
    if (width < 1 || width > kMaxClipSide || height == 0 || height < -kMaxClipSide || height > kMaxClipSide ||
        (height < 0 && format.rle))
        return std::nullopt;
    format.width = width;
    format.height = height < 0 ? -height : height;
    if (colors == 0) colors = 256;
    if (colors > 256 || colors * 4 > strf->size() - headerSize) return std::nullopt;
    for (uint32_t i = 0; i < colors; ++i) {
        const size_t at = headerSize + 4 * i;
        format.palette.append(qRgb(static_cast<uint8_t>((*strf)[at + 2]), static_cast<uint8_t>((*strf)[at + 1]),
                                   static_cast<uint8_t>((*strf)[at])));
    }
    while (format.palette.size() < 256) format.palette.append(qRgb(0, 0, 0));
    return format;
}

// The one stream of the header list.
std::optional<VideoFormat> ReadHeader(std::string_view hdrl) {
    auto chunks = Chunks(hdrl);
    if (!chunks) return std::nullopt;
    bool mainHeader = false;
    std::optional<VideoFormat> format;
    int streams = 0;
    for (const Chunk& chunk : *chunks) {
        if (chunk.code == "avih") {
            if (chunk.body.size() < kMainHeaderSize || Le32(chunk.body, 24) != 1) return std::nullopt;
            mainHeader = true;
        } else if (chunk.code == "LIST" && chunk.listType == "strl") {
            if (++streams > 1) return std::nullopt;
            format = ReadStream(chunk.body);
        }
    }
    if (!mainHeader) return std::nullopt;
    return format;
}

// `pixels` (top row first) as the next frame: run-length codes drawn over the previous frame,
// rows from the bottom up. False when the codes reach outside the picture or break off.
bool DecodeRle8(std::string_view codes, const VideoFormat& format, std::vector<uint8_t>& pixels) {
    const size_t width = format.width;
    const size_t height = format.height;
    size_t x = 0, row = 0;  // row counts from the bottom
    auto put = [&](size_t count) -> uint8_t* {
        if (row >= height || count > width - x) return nullptr;
        uint8_t* at = pixels.data() + (height - 1 - row) * width + x;
        x += count;
        return at;
    };
    size_t at = 0;
    while (at < codes.size()) {
        if (codes.size() - at < 2) return false;
        const auto count = static_cast<uint8_t>(codes[at]);
        const auto value = static_cast<uint8_t>(codes[at + 1]);
        at += 2;
        if (count > 0) {
            uint8_t* run = put(count);
            if (!run) return false;
            std::memset(run, value, count);
        } else if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of picture
            return true;
        } else if (value == 2) {  // move right and up
            if (codes.size() - at < 2) return false;
            const auto right = static_cast<uint8_t>(codes[at]);
            const auto up = static_cast<uint8_t>(codes[at + 1]);
            at += 2;
            if (right > width - x || up > height - row) return false;
            x += right;
            row += up;
        } else {  // `value` literal indexes, padded to a whole word
            const size_t padded = value + (value & 1);
            if (codes.size() - at < padded) return false;
            uint8_t* literal = put(value);
            if (!literal) return false;
            std::memcpy(literal, codes.data() + at, value);
            at += padded;
        }
    }
    return true;
}

// `data` (rows padded to four bytes, from the bottom up unless the picture is top-down) as the
// next frame.
bool DecodeUncompressed(std::string_view data, const VideoFormat& format, std::vector<uint8_t>& pixels) {
    const size_t width = format.width;
    const size_t height = format.height;
    const size_t stride = (width + 3) & ~size_t{3};
    if (data.size() < stride * height) return false;
    for (size_t row = 0; row < height; ++row) {
        const size_t target = format.topDown ? row : height - 1 - row;
        std::memcpy(pixels.data() + target * width, data.data() + row * stride, width);
    }
    return true;
}

QImage ToImage(const std::vector<uint8_t>& pixels, const VideoFormat& format) {
    QImage image(format.width, format.height, QImage::Format_Indexed8);
    if (image.isNull()) return image;
    image.setColorTable(format.palette);
    for (int row = 0; row < format.height; ++row)
        std::memcpy(image.scanLine(row), pixels.data() + static_cast<size_t>(row) * format.width, format.width);
    return image;
}

// The frames of the movie list: its chunks of stream 00, each drawn over the one before it (an
// empty chunk repeats the frame before).
std::optional<std::vector<QImage>> ReadFrames(std::string_view movi, const VideoFormat& format) {
    auto chunks = Chunks(movi);
    if (!chunks) return std::nullopt;
    const uint64_t framePixels = static_cast<uint64_t>(format.width) * format.height;
    std::vector<uint8_t> pixels(framePixels, 0);
    std::vector<QImage> frames;
    for (const Chunk& chunk : *chunks) {
        if (chunk.code == "JUNK") continue;
        if (chunk.code != "00db" && chunk.code != "00dc") return std::nullopt;
        if (frames.size() >= static_cast<size_t>(kMaxClipFrames) || framePixels * (frames.size() + 1) > kMaxClipPixels)
            return std::nullopt;
        if (!chunk.body.empty()) {
            const bool drawn = format.rle ? DecodeRle8(chunk.body, format, pixels)
                                          : DecodeUncompressed(chunk.body, format, pixels);
            if (!drawn) return std::nullopt;
        }
        frames.push_back(ToImage(pixels, format));
        if (frames.back().isNull()) return std::nullopt;
    }
    if (frames.empty()) return std::nullopt;
    return frames;
}

std::optional<AviClip> Read(std::string_view bytes) {
    if (bytes.size() < 12 || !IsCode(bytes, 0, "RIFF") || !IsCode(bytes, 8, "AVI ")) return std::nullopt;
    const uint32_t size = Le32(bytes, 4);
    if (size < 4 || size > bytes.size() - 8) return std::nullopt;
    auto chunks = Chunks(bytes.substr(12, size - 4));
    if (!chunks) return std::nullopt;
    // The index (idx1) only helps a player that seeks in the file: the whole clip is in memory, and
    // its frames are taken in the order of the movie list. Like any other chunk, it must lie whole
    // inside the file.
    std::optional<std::string_view> hdrl, movi;
    for (const Chunk& chunk : *chunks) {
        if (chunk.code != "LIST") continue;
        if (chunk.listType == "hdrl" && !hdrl) hdrl = chunk.body;
        else if (chunk.listType == "movi" && !movi) movi = chunk.body;
    }
    if (!hdrl || !movi) return std::nullopt;
    const auto format = ReadHeader(*hdrl);
    if (!format) return std::nullopt;
    auto frames = ReadFrames(*movi, *format);
    if (!frames) return std::nullopt;
    return AviClip{std::move(*frames), format->frameMilliseconds};
}

}  // namespace

std::optional<AviClip> ReadAviClip(std::string_view bytes) {
    try {
        return Read(bytes);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<AviClip> LoadAviClip(const fs::path& path) {
    try {
        RegularFile file(path, Links::Refuse);
        const auto bytes = file.IsOpen() ? file.ReadToEnd(0, kMaxClipBytes) : std::nullopt;
        return bytes ? Read(*bytes) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tw::app
