#include "resources/animation/ClipFrames.h"

#include <cstddef>

namespace tw::clip {

const std::array<Rgb, kInkCount> kPalette = {{
    {192, 192, 192},  // background
    {32, 32, 40},     // outlines
    {150, 154, 162},  // the PC's case
    {40, 92, 200},    // the PC's screen
    {240, 140, 20},   // the dots of data
    {64, 68, 80},     // the Flashpod
    {214, 176, 60},   // its contacts
    {60, 220, 90},    // its light, lit
    {24, 72, 36},     // its light, dark
}};

namespace {

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBackground) {}

    void Fill(int left, int top, int width, int height, Ink ink) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) Put(x, y, ink);
    }
    // A filled box with a one-pixel outline.
    void Box(int left, int top, int width, int height, Ink ink) {
        Fill(left, top, width, height, kOutline);
        Fill(left + 1, top + 1, width - 2, height - 2, ink);
    }
    void Disc(int centreX, int centreY, int radius, Ink ink) {
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius) Put(centreX + x, centreY + y, ink);
    }

    std::vector<uint8_t> Take() { return std::move(pixels_); }

private:
    void Put(int x, int y, Ink ink) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[static_cast<std::size_t>(y) * kWidth + x] = ink;
    }

    std::vector<uint8_t> pixels_;
};

// The dots leave the PC at kPathStart and reach the Flashpod at kPathEnd, kDotSpacing apart; in one
// loop each moves on by exactly one spacing, so the next loop starts where this one began.
constexpr int kPathStart = 72;
constexpr int kPathEnd = 176;
constexpr int kPathY = 44;
constexpr int kDotSpacing = 26;
constexpr int kDotRadius = 5;

std::vector<uint8_t> DrawFrame(int frame) {
    Canvas canvas;
    // The PC: a monitor on a foot.
    canvas.Box(8, 14, 60, 44, kCase);
    canvas.Box(14, 20, 48, 32, kScreen);
    canvas.Fill(32, 58, 12, 6, kCase);
    canvas.Box(20, 64, 36, 6, kCase);
    // The Flashpod: a card with its contacts facing the PC and its light.
    canvas.Box(180, 10, 52, 64, kFlashpod);
    for (int contact = 0; contact < 5; ++contact) canvas.Fill(182, 22 + contact * 9, 6, 5, kContacts);
    canvas.Disc(kLightX, kLightY, 5, kOutline);
    canvas.Disc(kLightX, kLightY, 4, frame < kFrames / 2 ? kLightOn : kLightOff);
    // The data on its way.
    for (int x = kPathStart + frame * kDotSpacing / kFrames; x <= kPathEnd; x += kDotSpacing)
        canvas.Disc(x, kPathY, kDotRadius, kData);
    return canvas.Take();
}

}  // namespace

ClipPicture KavoClip() {
    ClipPicture clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.palette.assign(kPalette.begin(), kPalette.end());
    for (int frame = 0; frame < kFrames; ++frame) clip.frames.push_back(DrawFrame(frame));
    clip.rate = kRate;
    clip.scale = kScale;
    return clip;
}

}  // namespace tw::clip
