#pragma once
// One Custom Data package file as the library sees it: its row in the package list, whether it
// suits the program's region and the open media, and whether it is a game package, all from one
// read of its header.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/RegularFile.h"

namespace tw {

namespace fs = std::filesystem;

// One listed package. Texts are the header's 8-bit bytes as stored.
struct PackageEntry {
    std::string typeLabel;  // by the interface language
    std::string name;       // by the interface language
    std::string fileName;
    fs::path filePath;
    std::string regionText;  // "JP", "US" or "NONE"
    uint16_t typeCode = 0;   // also the index of the row's icon
    int32_t customUnits = 0;
    int32_t fpUnits = 0;
    uint16_t customVersion = 0;
    uint16_t spLevel = 0;

    bool operator==(const PackageEntry&) const = default;
};

// The three words of the media's CUSTOM version file; all 0 while no media has been read.
struct MediaVersions {
    uint16_t customVersion = 0;
    uint16_t regionCode = 0;
    uint16_t customVersionExtra = 0;
};

inline constexpr int kPackageAcceptable = 0;
inline constexpr int kPackageRejected = 5;

// kPackageAcceptable when a package of these header words can be used with the program's region
// and the media; kPackageRejected otherwise. Every comparison is on 16-bit values.
int IsPackageAcceptable(uint16_t packageVersion, uint16_t packageVersion2, uint16_t regionWord, int programRegion,
                        const MediaVersions& media);

// What one read of a package file's header tells.
struct PackageFileRead {
    // CustomDataPackage::ReadHeader's result: 0, kPackageCannotOpen or kPackageWrongMagic.
    int headerResult = 0;
    // The row, from the header as read (all zero fields when the file could not be opened).
    PackageEntry row;
    // IsPackageAcceptable gave kPackageAcceptable.
    bool acceptable = false;
    // The header's type keyword begins with "PLAYMODE": a game mode must be chosen for it.
    bool gamePackage = false;

    bool HeaderRead() const { return headerResult == 0; }
};

// Reads the header of the package file at `path` once and derives everything above from it;
// `links` as for RegularFile (platform/RegularFile.h).
PackageFileRead ReadPackageFile(const fs::path& path, int programRegion, int uiLanguage, const MediaVersions& media,
                                Links links = Links::Follow);

}  // namespace tw
