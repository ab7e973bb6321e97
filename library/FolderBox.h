#pragma once
// The folder box above the package list: the Custom Data folders offered, newest first, and the
// current one, which the package list shows.

#include <filesystem>
#include <string_view>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

struct FolderBox {
    std::vector<fs::path> items;  // item 0 first
    fs::path current;
};

// The folder box at start-up: `programFolder` (the program's folder) joined with the "SamplePath"
// setting is item 0 and current; then a non-empty "CusPath" setting (the folder last used) that
// is not already an item, comparing the whole text without regard to case, becomes the new item 0
// and the current folder. Settings values are the 8-bit texts the settings store keeps.
FolderBox FillFolderBox(const fs::path& programFolder, std::string_view samplePath, std::string_view cusPath);

}  // namespace tw
