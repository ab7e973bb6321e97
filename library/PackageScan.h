#pragma once
// The packages of a Custom Data folder: every *.ADD file directly in the folder or in one of its
// immediate subfolders whose header suits the program's region and the open media's CUSTOM
// version.

#include <filesystem>
#include <vector>

#include "library/PackageFile.h"

namespace tw {

namespace fs = std::filesystem;

// The package list of `folder`: the packages of its subfolders first (subfolders in name order),
// then those lying directly in it. Reports progress after each entry searched.
std::vector<PackageEntry> ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage,
                                            const MediaVersions& media);

}  // namespace tw
