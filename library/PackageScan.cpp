#include "library/PackageScan.h"

#include "library/CollectMatches.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr const char* kPackagePattern = "*.ADD";

}  // namespace

std::vector<PackageEntry> ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage,
                                            const MediaVersions& media) {
    std::error_code error;
    std::vector<fs::path> subfolders;
    for (const auto& entry : ListDirectory(folder, error)) {
        if (fs::is_directory(entry.path(), error)) subfolders.push_back(entry.path());
        PumpMessages();
    }
    std::vector<fs::path> top, found;
    CollectMatches(folder, kPackagePattern, top, true);
    for (const auto& subfolder : subfolders) CollectMatches(subfolder, kPackagePattern, found, true);
    found.insert(found.end(), top.begin(), top.end());

    std::vector<PackageEntry> rows;
    for (const auto& path : found) {
        PackageFileRead read = ReadPackageFile(path, programRegion, uiLanguage, media);
        if (read.acceptable) rows.push_back(std::move(read.row));
    }
    return rows;
}

}  // namespace tw
