// Makes the progress window's clip, KAVO.AVI, from the drawing in ClipFrames.cpp.
// Usage: make_clip OUTPUT [--uncompressed]   (run-length encoded frames unless told otherwise)

#include <cstdio>
#include <cstring>
#include <fstream>

#include "resources/animation/AviWriter.h"
#include "resources/animation/ClipFrames.h"

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--uncompressed") != 0)) {
        std::fprintf(stderr, "usage: make_clip OUTPUT [--uncompressed]\n");
        return 2;
    }
    const auto coding = argc == 3 ? tw::clip::FrameCoding::Uncompressed : tw::clip::FrameCoding::Rle8;
    const std::string bytes = tw::clip::WriteAvi(tw::clip::KavoClip(), coding);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_clip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
