#pragma once
// The packages of a Custom Data folder: every *.ADD file directly in the folder or in one of its
// immediate subfolders (a link to a folder is none) whose header suits the program's region and
// the open media's CUSTOM version.

#include <filesystem>
#include <functional>
#include <vector>

#include "library/PackageFile.h"

namespace tw {

namespace fs = std::filesystem;

class Progress;

// Takes the rows of a scan one at a time, in scan order, on the thread that runs the scan.
using PackageRowSink = std::function<void(PackageEntry&&)>;

// The package list of `folder`, row by row: the packages of its subfolders first (subfolders in
// name order), then those lying directly in it. Each package header is read once, and its row,
// when the package is acceptable, goes to `deliver` at once. Reports to `progress` (may be null)
// in Phase::Scanning: the total becomes the number of package files found once the search is
// over, and each header read counts one done. Stops at the next entry searched or package read
// once the progress is cancelled; true when the whole folder was scanned, false when cancelled.
bool ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage, const MediaVersions& media,
                       const PackageRowSink& deliver, Progress* progress);

// The whole package list of `folder` at once, for callers that need no progress.
std::vector<PackageEntry> ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage,
                                            const MediaVersions& media);

}  // namespace tw
