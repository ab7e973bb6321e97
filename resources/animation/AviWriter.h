#pragma once
// Writes a clip as a RIFF AVI that a classic animation control plays: one video stream of 8-bit
// palettized frames, run-length encoded (BI_RLE8) or uncompressed (BI_RGB), every frame a key
// frame, an idx1 index, no sound.

#include <cstdint>
#include <string>
#include <vector>

#include "resources/animation/ClipFrames.h"

namespace tw::clip {

enum class FrameCoding { Rle8, Uncompressed };

// The whole file.
std::string WriteAvi(const ClipPicture& clip, FrameCoding coding);

}  // namespace tw::clip
