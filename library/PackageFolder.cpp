/*
 * Finds files beside a package file by resolving their names below the package's folder, and
 * checks for README.TXT without following links.
 */
#include "library/PackageFolder.h"

#include "platform/LinkStatus.h"
#include "platform/Paths.h"

namespace tw {

// Appending an empty path adds a trailing separator, e.g. "/p/A.ADD" gives "/p/".
fs::path PackageFolderOf(const PackageEntry& row) { return row.filePath.parent_path() / fs::path(); }

std::optional<fs::path> PackageFolderFile(const PackageEntry& row, std::string_view fileName) {
    return ResolveBelow(PackageFolderOf(row), fileName);
}

bool HasReadme(const PackageEntry& row) {
    auto readme = PackageFolderFile(row, kReadmeFileName);
    std::error_code error;
    return readme && fs::is_regular_file(LinkStatus(*readme, error));
}

}  // namespace tw
