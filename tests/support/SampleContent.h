#pragma once
// Deterministic content that looks like the resources kept in the media's archives, for tests,
// fuzz seeds and benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/ArchiveBuilder.h"

namespace tw::test {

// Bytes that do not compress, like already-compressed audio.
std::string RandomBytes(std::size_t length, uint32_t seed);
// 16-bit PCM: syllables of a few tones with pauses between them over a faint noise floor;
// compresses moderately.
std::string PcmTone(std::size_t length, uint32_t seed);
// Motion keyframes: fixed-size records of slowly moving joint values; compresses well.
std::string MotionTable(std::size_t length, uint32_t seed);

// Members named like resources ("motion\walk_0003.mtn", ...) whose data adds up to `totalBytes`,
// a mix of the three kinds above in sizes from a few KiB to about 1 MiB.
std::vector<ArchiveMember> SampleMembers(std::size_t totalBytes, uint32_t seed);

}  // namespace tw::test
