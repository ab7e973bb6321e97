#include "engine/VarKeystream.h"

namespace tw {

VarKeystream::VarKeystream(uint64_t seed) : state_(static_cast<uint32_t>(seed % kModulus)) {}

uint8_t VarKeystream::Next() {
    // The product of a state below 2^31 and the multiplier fits in 64 bits, so this is the exact
    // modular step that Schrage's decomposition (q = 30845, r = 23902) computes in 32 bits.
    state_ = static_cast<uint32_t>((static_cast<uint64_t>(state_) * kMultiplier) % kModulus);
    return static_cast<uint8_t>(state_ >> 23);
}

void ScrambleVarBlock(std::span<uint8_t> block, uint64_t seed) {
    VarKeystream key(seed);
    for (uint8_t& byte : block) byte ^= key.Next();
}

}  // namespace tw
