// libFuzzer harness for FindDeflateEnd: on any bytes it stays inside them, and on a stream zlib
// inflates to its end it finds the same end.

#include <zlib.h>

#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/DeflateBlocks.h"

namespace {

using tw::fuzz::Check;

// The number of bytes zlib's raw inflate reads to the end of the stream; nothing when the stream
// does not end within `data` or is not valid.
std::optional<std::size_t> ZlibStreamBytes(const uint8_t* data, size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    unsigned char out[65536];
    int result;
    // Bounded: a fuzzer's input inflates to at most a few megabytes.
    for (int rounds = 0; rounds < 256; ++rounds) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK) break;
    }
    const std::size_t used = size - stream.avail_in;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto end = tw::FindDeflateEnd(std::span(data, size));
    if (end) {
        Check(end->endBit <= size * 8, "the stream ends inside the data");
        Check(end->lastBlockBit < end->endBit, "the last block starts before the end");
    }
    if (const auto bytes = ZlibStreamBytes(data, size)) {
        Check(end.has_value(), "what zlib inflates to its end, the walk follows to its end");
        Check((end->endBit + 7) / 8 == *bytes, "both end in the same byte");
    }
    return 0;
}
