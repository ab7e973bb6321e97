/*
 * Implements the raw-deflate calls with libdeflate. Each call allocates a fresh compressor or
 * decompressor, and a unique_ptr deleter frees it on every return path.
 */
#include <libdeflate.h>

#include <memory>

#include "engine/RawDeflate.h"

namespace tw {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

}  // namespace

std::size_t DeflateBound(std::size_t length) { return libdeflate_deflate_compress_bound(nullptr, length); }

std::size_t DeflateRaw(std::span<const unsigned char> in, int level, std::span<unsigned char> out) {
    // A null compressor, from an unsupported level or lack of memory, gives 0.
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
    if (!compressor) return 0;
    // libdeflate returns 0 when the output does not fit, which matches the 0-on-failure contract.
    return libdeflate_deflate_compress(compressor.get(), in.data(), in.size(), out.data(), out.size());
}

bool InflateRaw(std::span<const unsigned char> in, std::span<unsigned char> out, std::size_t& consumed,
                std::size_t& produced) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return false;
    // The _ex form reports the input consumed, so bytes after the end of the stream are allowed.
    return libdeflate_deflate_decompress_ex(decompressor.get(), in.data(), in.size(), out.data(), out.size(), &consumed,
                                            &produced) == LIBDEFLATE_SUCCESS;
}

uint32_t Crc32(uint32_t crc, std::span<const unsigned char> bytes) {
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace tw
