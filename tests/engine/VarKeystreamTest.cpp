/*
 * Checks VarKeystream, which yields key bytes from a seed reduced modulo kModulus. It also checks
 * ScrambleVarBlock, which XORs a block with the keystream seeded by the given length, so applying
 * it twice gives the block back.
 */
#include "engine/VarKeystream.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

std::vector<int> FirstKeyBytes(uint64_t seed, int n) {
    VarKeystream key(seed);
    std::vector<int> bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(key.Next());
    return bytes;
}

TEST(VarKeystream, CheckValuesOfTheMediaFiles) {
    // Seeds are the block lengths of RVAR (133) and GVAR (517).
    EXPECT_EQ(FirstKeyBytes(133, 4), (std::vector<int>{1, 49, 9, 119}));
    EXPECT_EQ(FirstKeyBytes(517, 4), (std::vector<int>{4, 235, 149, 119}));
}

TEST(VarKeystream, SeedIsTakenModuloTheModulus) {
    // Adding kModulus to the seed changes no byte, and seed 0 yields zeros.
    EXPECT_EQ(FirstKeyBytes(VarKeystream::kModulus + 133ull, 8), FirstKeyBytes(133, 8));
    EXPECT_EQ(FirstKeyBytes(0, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(VarKeystream, ScramblingTwiceGivesTheBlockBack) {
    std::vector<uint8_t> block(517);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> scrambled = block;
    ScrambleVarBlock(scrambled, 517);
    EXPECT_NE(scrambled, block);
    // The first and fourth bytes are XORed with 4 and 119, the key bytes of seed 517 checked
    // above.
    EXPECT_EQ(scrambled[0], block[0] ^ 4);
    EXPECT_EQ(scrambled[3], block[3] ^ 119);
    ScrambleVarBlock(scrambled, 517);
    EXPECT_EQ(scrambled, block);
}

}  // namespace
}  // namespace tw
