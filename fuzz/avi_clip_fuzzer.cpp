// ReadAviClip on the input as the bytes of KAVO.AVI: it never reads past them, and a clip it
// accepts has frames of one size within the bounds, each with the whole palette, and a frame time.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/AviClip.h"

using tw::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto clip = tw::app::ReadAviClip(tw::fuzz::AsText(data, size));
    if (!clip) return 0;
    Check(!clip->frames.empty() && clip->frames.size() <= tw::app::kMaxClipFrames, "a clip has frames, not too many");
    Check(clip->frameMilliseconds >= 1 && clip->frameMilliseconds <= tw::app::kMaxFrameMilliseconds,
          "the frame time is within its bounds");
    const QSize frameSize = clip->frames.front().size();
    Check(frameSize.width() >= 1 && frameSize.width() <= tw::app::kMaxClipSide && frameSize.height() >= 1 &&
              frameSize.height() <= tw::app::kMaxClipSide,
          "the frame size is within its bounds");
    for (const QImage& frame : clip->frames) {
        Check(frame.size() == frameSize, "every frame has the size of the first");
        Check(frame.format() == QImage::Format_Indexed8 && frame.colorCount() == 256, "frames are indexed");
    }
    return 0;
}
