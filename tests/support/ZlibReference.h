#pragma once
// zlib's own reading of a gzip file, the reference that the program's gzip reader and writer are
// checked against. Header-only, so that the fuzz build, which has no test support library, reads
// gzip the same way the tests do.

#include <zlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::test {

// zlib's reading of exactly one gzip member, CRC-32 and ISIZE checked; nothing when `gzip` is not a
// valid member, has bytes after it, or inflates to more than 64 MiB (a fuzzer's input may claim
// far more than memory holds).
inline std::optional<std::string> GunzipWithZlib(std::string_view gzip) {
    constexpr std::size_t kMostBytes = std::size_t{64} << 20;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    stream.avail_in = static_cast<uInt>(gzip.size());
    std::string out;
    char chunk[16384];
    int result;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    } while (result == Z_OK && out.size() < kMostBytes);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace tw::test
