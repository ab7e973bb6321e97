#pragma once
// The block structure of a raw deflate stream (RFC 1951): where its last block starts and where it
// ends. The compressor works on pieces of a file at once, each a whole deflate stream of its own;
// knowing these two places lets the pieces be joined into one stream.

#include <cstddef>
#include <optional>
#include <span>

namespace tw {

struct DeflateEnd {
    std::size_t lastBlockBit = 0;  // the bit holding BFINAL of the last block
    std::size_t endBit = 0;        // the first bit after the stream
};

// Walks the blocks of the deflate stream at the start of `data`, decoding every code of every
// block. Nothing when the stream is not valid or does not end within `data`.
std::optional<DeflateEnd> FindDeflateEnd(std::span<const unsigned char> data);

}  // namespace tw
