/*
 * Reads one package header through CustomDataPackage and derives from it the list row plus the
 * acceptability and game-package flags. RegionText turns the region word into the row's text, and
 * EntryFromHeader copies the header values into a PackageEntry. IsPackageAcceptable applies the
 * region test and then the media test. ReadPackageFile runs these on a single read.
 */
#include "library/PackageFile.h"

#include "engine/CustomDataPackage.h"
#include "platform/Paths.h"

namespace tw {
namespace {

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

PackageEntry EntryFromHeader(const CustomDataPackage& package, const fs::path& path, int uiLanguage) {
    PackageEntry row;
    row.typeLabel = package.TypeLabel(uiLanguage);
    row.name = package.PackageName(uiLanguage);
    row.fileName = PathToBytes(path.filename());
    row.filePath = path;
    row.regionText = RegionText(package.RegionWord());
    // TypeCode and CustomVersion are narrowed to the row's 16-bit fields.
    row.typeCode = static_cast<uint16_t>(package.TypeCode());
    row.customUnits = package.CustomUnits();
    row.fpUnits = package.FpUnits();
    row.customVersion = static_cast<uint16_t>(package.CustomVersion());
    row.spLevel = package.SpLevel();
    return row;
}

}  // namespace

int IsPackageAcceptable(uint16_t packageVersion, uint16_t packageVersion2, uint16_t regionWord, int programRegion,
                        const MediaVersions& media) {
    // Region word 1 passes for any program region. Word 3 with program region 2 is rejected before
    // the media is looked at.
    if (regionWord != static_cast<uint16_t>(programRegion) && regionWord != 1) return kPackageRejected;
    // All three media words at zero means no media has been read yet, so any package that suits
    // the region passes.
    if (media.customVersion == 0 && media.regionCode == 0 && media.customVersionExtra == 0) return kPackageAcceptable;
    // With media read, one of the package's two CUSTOM versions must equal the media's.
    if (media.customVersion == packageVersion || media.customVersion == packageVersion2) return kPackageAcceptable;
    return kPackageRejected;
}

PackageFileRead ReadPackageFile(const fs::path& path, int programRegion, int uiLanguage, const MediaVersions& media,
                                Links links) {
    // A file that cannot be opened keeps the all-zero header, whose region word 0 is never the
    // program's: such a file is not acceptable.
    CustomDataPackage package;
    PackageFileRead read;
    read.headerResult = package.ReadHeader(path, links);
    // The row is filled whatever headerResult is, so it always carries the path and file name.
    read.row = EntryFromHeader(package, path, uiLanguage);
    read.acceptable = IsPackageAcceptable(static_cast<uint16_t>(package.CustomVersion()),
                                          static_cast<uint16_t>(package.CustomVersion2()), package.RegionWord(),
                                          programRegion, media) == kPackageAcceptable;
    read.gamePackage = package.IsGamePackage();
    return read;
}

}  // namespace tw
