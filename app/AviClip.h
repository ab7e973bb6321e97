#pragma once
// The progress window's clip, KAVO.AVI: a RIFF AVI holding one video stream of 8-bit palettized
// frames, uncompressed (BI_RGB) or run-length encoded (BI_RLE8), the kind a classic animation
// control plays. Anything else is refused: a second stream, sound, another coding, a size out of
// bounds, a chunk that reaches past its list. The file is untrusted: every count and size is
// bounded before use, nothing is read past the bytes, and no exception leaves the reader.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tw::app {

namespace fs = std::filesystem;

// The clip's name in the program data folder.
inline constexpr const char* kClipFileName = "KAVO.AVI";

// The bounds of a clip the reader takes.
inline constexpr uint64_t kMaxClipBytes = 8u << 20;
inline constexpr int kMaxClipSide = 1024;           // pixels across and down
inline constexpr int kMaxClipFrames = 1000;
inline constexpr uint64_t kMaxClipPixels = 4u << 20;  // width * height * frames
inline constexpr int kMaxFrameMilliseconds = 10'000;

struct AviClip {
    std::vector<QImage> frames;  // Format_Indexed8 with the clip's palette, all of one size
    int frameMilliseconds = 0;   // how long each frame stays, from the stream's rate (at least 1)
};

// The clip in `bytes`; nothing when they are not a clip as above.
std::optional<AviClip> ReadAviClip(std::string_view bytes);
// The clip in the regular file at `path` (a link is refused, as is a file over kMaxClipBytes).
std::optional<AviClip> LoadAviClip(const fs::path& path);

}  // namespace tw::app
