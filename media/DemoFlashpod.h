#pragma once
// The program's own demo Flashpod: a folder in the user's data folder that holds a demo media
// (see DemoMedia.h), made on first use, so that a person without the hardware can try every
// function. It is a folder, not a volume: it alone is not checked for a Flashpod's allocation
// units, and nobody is asked to eject it. What makes a media the demo is where it is (below the
// program's own demo folder), never anything a media could carry.

#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

// The folder that holds the demo Flashpods: <the user's data folder>/tailwright/Demo Flashpods.
fs::path DemoFlashpodRoot();

// The demo Flashpod of the program's region `programRegion` below `root`.
fs::path DemoFlashpodFolder(const fs::path& root, int programRegion);

// Writes the demo Flashpod of `programRegion` below `root` unless one is there already. 0 with
// its folder in `folder`, or -10 when a file cannot be written (`failedPath` names it).
int PrepareDemoFlashpod(const fs::path& root, int programRegion, fs::path& folder, fs::path* failedPath = nullptr);

// True when `drivePath` is one of the demo Flashpods below `root`.
bool IsDemoFlashpodIn(const fs::path& drivePath, const fs::path& root);

}  // namespace tw
