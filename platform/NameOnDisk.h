#pragma once
// The spelling a file system keeps for a name it finds.

#include <filesystem>
#include <optional>

namespace tw {

namespace fs = std::filesystem;

// The last component of `path` as the folder lists it, when the file system finds an entry (a
// link included) by that name: the name itself on a case-sensitive file system, the entry's own
// spelling on a case-insensitive one (Windows). Nothing when there is no such entry.
std::optional<fs::path> NameOnDisk(const fs::path& path);

}  // namespace tw
