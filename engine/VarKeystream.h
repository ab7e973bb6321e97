#pragma once
// The keystream that scrambles the GVAR and RVAR variable files: a Lehmer generator (multiplier
// 69621, modulus 2^31 - 1) seeded with the length of the block, stepped before each byte; each
// byte is XORed with the top eight bits of the 31-bit state. Scrambling and unscrambling are the
// same operation with the same seed.

#include <cstdint>
#include <span>

namespace tw {

class VarKeystream {
public:
    static constexpr uint32_t kModulus = 2147483647u;  // 2^31 - 1
    static constexpr uint32_t kMultiplier = 69621u;

    // Any seed is taken modulo 2^31 - 1; a seed of 0 (or a multiple of the modulus) gives a stream of
    // zero bytes.
    explicit VarKeystream(uint64_t seed);

    // Steps the generator and returns the next key byte.
    uint8_t Next();

private:
    uint32_t state_;
};

// XORs `block` in place with the keystream of `seed`.
void ScrambleVarBlock(std::span<uint8_t> block, uint64_t seed);

}  // namespace tw
