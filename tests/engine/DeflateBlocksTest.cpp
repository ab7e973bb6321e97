#include "engine/DeflateBlocks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/SampleContent.h"

namespace tw {
namespace {

// zlib's raw deflate stream of `parts`, each ended by a full flush (which ends a block), at `level`
// with `strategy`; the bit where zlib began its last block is not known to it, so the tests check
// what follows from it.
std::string RawDeflate(const std::vector<std::string>& parts, int level, int strategy) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parts[i].data()));
        stream.avail_in = static_cast<uInt>(parts[i].size());
        const int flush = i + 1 == parts.size() ? Z_FINISH : Z_FULL_FLUSH;
        int result;
        do {
            char chunk[16384];
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            result = deflate(&stream, flush);
            out.append(chunk, sizeof chunk - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return out;
}

std::span<const unsigned char> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

TEST(DeflateBlocks, FindsTheLastBlockAndTheEndOfEveryKindOfBlock) {
    const std::string text = test::MotionTable(60000, 1) + test::PcmTone(60000, 2);
    const std::string noise = test::RandomBytes(70000, 3);
    struct Case {
        const char* label;
        std::string stream;
    } cases[] = {
        {"dynamic blocks", RawDeflate({text, text, noise}, 6, Z_DEFAULT_STRATEGY)},
        {"fixed blocks", RawDeflate({text, noise}, 6, Z_FIXED)},
        {"stored blocks", RawDeflate({noise, text}, 0, Z_DEFAULT_STRATEGY)},
        {"an empty stream", RawDeflate({""}, 6, Z_DEFAULT_STRATEGY)},
    };
    for (const auto& c : cases) {
        const auto end = FindDeflateEnd(Bytes(c.stream));
        ASSERT_TRUE(end.has_value()) << c.label;
        // The stream ends in its last byte, and the last block's BFINAL bit is set.
        EXPECT_EQ((end->endBit + 7) / 8, c.stream.size()) << c.label;
        EXPECT_LT(end->lastBlockBit, end->endBit) << c.label;
        EXPECT_EQ((static_cast<unsigned char>(c.stream[end->lastBlockBit / 8]) >> (end->lastBlockBit % 8)) & 1, 1)
            << c.label;
        // Bytes after the stream are not looked at.
        const auto followed = FindDeflateEnd(Bytes(c.stream + "trailing bytes"));
        ASSERT_TRUE(followed.has_value()) << c.label;
        EXPECT_EQ(followed->endBit, end->endBit) << c.label;
        EXPECT_EQ(followed->lastBlockBit, end->lastBlockBit) << c.label;
    }
}

TEST(DeflateBlocks, RefusesStreamsThatDoNotEndOrAreNotDeflate) {
    const std::string good = RawDeflate({test::MotionTable(60000, 1), test::RandomBytes(20000, 2)}, 6, Z_DEFAULT_STRATEGY);
    std::string reservedType = good;
    reservedType[0] = static_cast<char>(reservedType[0] | 0x06);
    for (const auto& [label, stream] : {std::pair{"cut short", good.substr(0, good.size() / 2)},
                                         std::pair{"last byte missing", good.substr(0, good.size() - 1)},
                                         std::pair{"block type 3", reservedType},
                                         std::pair{"nothing", std::string()}}) {
        EXPECT_FALSE(FindDeflateEnd(Bytes(stream)).has_value()) << label;
    }
}

}  // namespace
}  // namespace tw
