/*
 * Generates deterministic content from mt19937 seeds, so the same length and seed always give the
 * same bytes. Each generator appends whole units until the length is reached, then truncates to
 * the exact length, so the last unit may be cut. SampleMembers cycles through the three kinds and
 * seeds each member with seed plus its index.
 */
#include "support/SampleContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace tw::test {
namespace {

void AppendLe16(std::string& bytes, int16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string RandomBytes(std::size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string PcmTone(std::size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 4.0);
    // Two tones depend on the seed, so seed 5 gives 225, 335 and 880 Hz.
    const double frequencies[3] = {220.0 + seed % 200, 330.0 + seed % 120, 880.0};
    std::string bytes;
    // One spare byte is reserved because each sample adds two, so an odd length overshoots by one
    // before the resize.
    bytes.reserve(length + 1);
    for (std::size_t sample = 0; bytes.size() < length; ++sample) {
        const double t = static_cast<double>(sample) / 22050.0;
        // Syllables of 0.2 s with pauses of 0.1 s between them, over a faint noise floor.
        const double envelope = std::fmod(t, 0.3) < 0.2 ? std::sin(std::numbers::pi * std::fmod(t, 0.3) / 0.2) : 0.0;
        double value = noise(random);
        // Three tones of amplitude 6000 peak near 18000 together; the clamp below keeps any sum
        // with noise inside the 16-bit range.
        for (double frequency : frequencies) value += envelope * 6000.0 * std::sin(2.0 * std::numbers::pi * frequency * t);
        AppendLe16(bytes, static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
    }
    bytes.resize(length);
    return bytes;
}

std::string MotionTable(std::size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    // The weights 1, 6, 1 apply to the values 0, 1 and 2. After subtracting one, each joint steps
    // by -1, 0 or +1 with odds of 1/8, 3/4 and 1/8.
    std::discrete_distribution<int> step({1, 6, 1});
    int16_t joints[12] = {};
    std::string bytes;
    // Each record is 28 bytes: the frame, a fixed word and 12 joints. The last record may
    // overshoot by up to 26 bytes before the resize.
    bytes.reserve(length + 32);
    for (uint16_t frame = 0; bytes.size() < length; ++frame) {
        AppendLe16(bytes, static_cast<int16_t>(frame));
        AppendLe16(bytes, 0x0C01);
        for (int16_t& joint : joints) {
            joint = static_cast<int16_t>(joint + step(random) - 1);
            AppendLe16(bytes, joint);
        }
    }
    bytes.resize(length);
    return bytes;
}

std::vector<ArchiveMember> SampleMembers(std::size_t totalBytes, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> sizes(4 * 1024, 1024 * 1024);
    std::vector<ArchiveMember> members;
    std::size_t total = 0;
    for (uint32_t i = 0; total < totalBytes; ++i) {
        // Capping each size at what remains makes the sizes sum to exactly totalBytes. The last
        // member may be under 4 KiB, and totalBytes 0 gives no members.
        const std::size_t size = std::min(sizes(random), totalBytes - total);
        char name[64];
        ArchiveMember member;
        switch (i % 3) {
        case 0:
            std::snprintf(name, sizeof name, "sound\\voice_%04u.pcm", i);
            member.data = PcmTone(size, seed + i);
            break;
        case 1:
            std::snprintf(name, sizeof name, "motion\\walk_%04u.mtn", i);
            member.data = MotionTable(size, seed + i);
            break;
        default:
            std::snprintf(name, sizeof name, "sound\\packed_%04u.adp", i);
            member.data = RandomBytes(size, seed + i);
            break;
        }
        member.name = name;
        member.memberInfo = 0x00010000u + i;
        members.push_back(std::move(member));
        total += size;
    }
    return members;
}

}  // namespace tw::test
