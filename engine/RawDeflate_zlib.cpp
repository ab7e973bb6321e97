#include <zlib.h>

#include <algorithm>
#include <limits>

#include "engine/RawDeflate.h"

namespace tw {
namespace {

// zlib counts in 32-bit lengths: longer buffers are handed over in pieces of this size.
constexpr std::size_t kMostAtOnce = std::numeric_limits<uInt>::max();
// Raw deflate data: no zlib header or trailer.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;

// Runs `step` (deflate or inflate) over `in` and `out`, a piece of at most kMostAtOnce bytes of
// each at a time, while it returns Z_OK; its last result. `inAt` and `outAt` count what it took and
// made (zlib's own counters are 32 bits wide on Windows).
template <typename Step>
int Run(z_stream& stream, std::span<const unsigned char> in, std::span<unsigned char> out, std::size_t& inAt,
        std::size_t& outAt, Step step) {
    int result = Z_OK;
    while (result == Z_OK) {
        const auto inPiece = static_cast<uInt>(std::min(in.size() - inAt, kMostAtOnce));
        const auto outPiece = static_cast<uInt>(std::min(out.size() - outAt, kMostAtOnce));
        stream.next_in = const_cast<Bytef*>(in.data() + inAt);
        stream.avail_in = inPiece;
        stream.next_out = out.data() + outAt;
        stream.avail_out = outPiece;
        result = step(in.size() - inAt == inPiece);
        inAt += inPiece - stream.avail_in;
        outAt += outPiece - stream.avail_out;
    }
    return result;
}

}  // namespace

std::size_t DeflateBound(std::size_t length) {
    // zlib's own bound for its stored blocks, with room for the block headers.
    return length + (length >> 12) + (length >> 14) + (length >> 25) + 13;
}

std::size_t DeflateRaw(std::span<const unsigned char> in, int level, std::span<unsigned char> out) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    std::size_t taken = 0, made = 0;
    const int result =
        Run(stream, in, out, taken, made, [&](bool last) { return deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH); });
    deflateEnd(&stream);
    return result == Z_STREAM_END ? made : 0;
}

bool InflateRaw(std::span<const unsigned char> in, std::span<unsigned char> out, std::size_t& consumed,
                std::size_t& produced) {
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK) return false;
    consumed = produced = 0;
    const int result = Run(stream, in, out, consumed, produced, [&](bool) { return inflate(&stream, Z_NO_FLUSH); });
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

uint32_t Crc32(uint32_t crc, std::span<const unsigned char> bytes) {
    uLong value = crc;
    for (std::size_t at = 0; at < bytes.size(); at += kMostAtOnce)
        value = crc32(value, bytes.data() + at, static_cast<uInt>(std::min(bytes.size() - at, kMostAtOnce)));
    return static_cast<uint32_t>(value);
}

}  // namespace tw
