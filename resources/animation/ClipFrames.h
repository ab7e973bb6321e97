#pragma once
// The progress window's clip, drawn by the program that makes KAVO.AVI at build time: a PC on the
// left, a Flashpod on the right, dots of data travelling from one to the other and the Flashpod's
// light blinking. Each frame is one byte a pixel, an index into the clip's palette; the last frame
// leads back into the first, so the clip loops without a jump.

#include <array>
#include <cstdint>
#include <vector>

namespace tw::clip {

struct Rgb {
    uint8_t red, green, blue;
};

// A clip as pictures: its frames, palette and speed.
struct ClipPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;                 // at most 256 entries
    std::vector<std::vector<uint8_t>> frames;  // width * height palette indexes each, top row first
    uint32_t rate = 1;                         // frames every `scale` seconds
    uint32_t scale = 1;
};

// The palette entries the drawing uses. The background is entry 0, so a player that treats the
// colour of the first pixel as transparent shows the clip on its window's own background.
enum Ink : uint8_t {
    kBackground,
    kOutline,
    kCase,
    kScreen,
    kData,
    kFlashpod,
    kContacts,
    kLightOn,
    kLightOff,
    kInkCount,
};
extern const std::array<Rgb, kInkCount> kPalette;

inline constexpr int kWidth = 240;
inline constexpr int kHeight = 80;
inline constexpr int kFrames = 20;
// The clip's speed: kRate frames every kScale seconds (12.5 frames a second).
inline constexpr uint32_t kRate = 25;
inline constexpr uint32_t kScale = 2;

// The light of the Flashpod: its centre, lit in the first half of the loop, dark in the second.
inline constexpr int kLightX = 206;
inline constexpr int kLightY = 24;

// The whole clip.
ClipPicture KavoClip();

}  // namespace tw::clip
