#pragma once
// Links on the media. A path the program resolves below the media root must never lead outside it,
// so a media that holds a symbolic link (or, on Windows, a junction) anywhere is not opened.

#include <filesystem>
#include <optional>

namespace tw {

// The first link found below `root` (the root's own entries and the folders below them, in name
// order; links are never followed), or nothing. A tree deeper or larger than any Flashpod counts
// as holding one at the point where the search gave up.
std::optional<std::filesystem::path> FindLinkBelow(const std::filesystem::path& root);

}  // namespace tw
