#pragma once
// The package's folder (the folder that holds its package file) and the files a package may keep
// beside its package file: "INTRO.DAT", its description, and "README.TXT", opened from the package
// list's popup menu. Their names are looked up without regard to case, as on the file systems the
// packages come from.

#include <filesystem>
#include <optional>
#include <string_view>

#include "library/PackageFile.h"

namespace tw {

namespace fs = std::filesystem;

inline constexpr std::string_view kDescriptionFileName = "INTRO.DAT";
inline constexpr std::string_view kReadmeFileName = "README.TXT";

// The folder of the row's filePath, with a trailing separator.
fs::path PackageFolderOf(const PackageEntry& row);

// The path of `fileName` in the row's package folder, in its spelling on disk when only the
// letter case differs; nothing when the name is refused as a relative path.
std::optional<fs::path> PackageFolderFile(const PackageEntry& row, std::string_view fileName);

// Whether the package folder holds "README.TXT" as a regular file (a link does not count).
bool HasReadme(const PackageEntry& row);

}  // namespace tw
