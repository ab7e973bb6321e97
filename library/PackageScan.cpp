#include "library/PackageScan.h"

#include "engine/CustomDataPackage.h"
#include "engine/PackageTypes.h"
#include "library/CollectMatches.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr const char* kPackagePattern = "*.ADD";

std::string RegionText(uint16_t regionWord) {
    switch (regionWord) {
        case 2:
            return "JP";
        case 3:
            return "US";
        default:
            return "NONE";
    }
}

}  // namespace

int IsPackageAcceptable(uint16_t packageVersion, uint16_t packageVersion2, uint16_t regionWord, int programRegion,
                        const MediaVersions& media) {
    if (regionWord != static_cast<uint16_t>(programRegion) && regionWord != 1) return kPackageRejected;
    if (media.customVersion == 0 && media.regionCode == 0 && media.customVersionExtra == 0) return kPackageAcceptable;
    if (media.customVersion == packageVersion || media.customVersion == packageVersion2) return kPackageAcceptable;
    return kPackageRejected;
}

namespace {

int Acceptance(const CustomDataPackage& package, int programRegion, const MediaVersions& media) {
    return IsPackageAcceptable(static_cast<uint16_t>(package.CustomVersion()),
                               static_cast<uint16_t>(package.CustomVersion2()), package.RegionWord(), programRegion,
                               media);
}

PackageEntry EntryFromHeader(const CustomDataPackage& package, const fs::path& path, int uiLanguage) {
    PackageEntry row;
    row.typeLabel = package.TypeLabel(uiLanguage);
    row.name = package.PackageName(uiLanguage);
    row.fileName = PathToBytes(path.filename());
    row.filePath = path;
    row.regionText = RegionText(package.RegionWord());
    row.typeCode = static_cast<uint16_t>(package.TypeCode());
    row.customUnits = package.CustomUnits();
    row.fpUnits = package.FpUnits();
    row.customVersion = static_cast<uint16_t>(package.CustomVersion());
    row.spLevel = package.SpLevel();
    return row;
}

}  // namespace

PackageEntry PackageEntryFor(const fs::path& path, int uiLanguage) {
    CustomDataPackage package;
    package.ReadHeader(path);
    return EntryFromHeader(package, path, uiLanguage);
}

int IsPackageFileAcceptable(const fs::path& path, int programRegion, const MediaVersions& media) {
    CustomDataPackage package;
    package.ReadHeader(path);
    return Acceptance(package, programRegion, media);
}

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
        // Only the header is read, once.
        CustomDataPackage package;
        package.ReadHeader(path);
        if (Acceptance(package, programRegion, media) == kPackageAcceptable)
            rows.push_back(EntryFromHeader(package, path, uiLanguage));
    }
    return rows;
}

}  // namespace tw
