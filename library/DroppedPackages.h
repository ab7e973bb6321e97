#pragma once
// Package folders dropped onto the package list from the desktop: each is copied into the Custom
// Data folder under its own name, so that the next scan lists it.

#include <filesystem>
#include <span>

namespace tw {

namespace fs = std::filesystem;

class Messages;

// For each dropped path, in order: the regular files directly inside it (a dropped file, a link,
// subfolders and anything else are left out) are copied, each under its own name, into a new
// folder of the path's last name in `customDataFolder`, but only when one of them has a name
// ending in "ADD" (in any letter case). When that folder cannot be created, in particular because
// it exists, text 61248 goes to `messages` and the next path follows. A file that fails to copy
// is not reported. Dropped paths are untrusted: nothing is opened but regular files and folders,
// and no link is followed. True when a folder was created (the package list is then rescanned).
bool CopyDroppedPackages(std::span<const fs::path> dropped, const fs::path& customDataFolder, Messages& messages);

}  // namespace tw
