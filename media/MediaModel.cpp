// Opening and validating a media.

#include "media/MediaModel.h"

#include <cstdio>
#include <string>

#include "engine/FileTree.h"
#include "engine/VarFile.h"
#include "media/CustomList.h"
#include "media/VersionFile.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/WorkFolder.h"
#include "platform/qt/Volume.h"

namespace tw {
namespace {

constexpr std::string_view kPlatformFolder = "ZEPH-Q";
constexpr std::string_view kMarkerFile = "FLASHPOD.IND";
constexpr std::string_view kGvarPath = "ZEPH-Q\\APP\\DATA\\P\\GVAR";
constexpr uint64_t kMaxAllocationUnits = 10000;
// GVAR's variable that marks an INHE install.
constexpr int kInheVariable = 22;

// `format` holds one "%d".
std::string FormatNumber(std::string_view format, int number) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, std::string(format).c_str(), number);
    return buffer;
}

}  // namespace

bool CMediaModel::PrepareTempFolder(const fs::path& temporaryRoot) {
    tempFolder.clear();
    auto folder = PrepareWorkFolder(temporaryRoot);
    if (!folder) return false;
    // Leftovers of an earlier run go; the folder itself is made again, private as before.
    DeleteTree(*folder);
    folder = PrepareWorkFolder(temporaryRoot);
    if (!folder) return false;
    tempFolder = *folder;
    return true;
}

bool CMediaModel::HasExtraRootFiles(const fs::path& drivePath) {
    std::error_code error;
    for (const auto& entry : ListDirectory(drivePath, error)) {
        std::string name = PathToBytes(entry.path().filename());
        if (!EqualsNoCase(name, kPlatformFolder) && !EqualsNoCase(name, kMarkerFile)) return true;
    }
    return false;
}

bool CMediaModel::CheckMediaFormat(const fs::path& drivePath) {
    auto volume = QueryVolume(drivePath);
    uint64_t totalBytes = volume ? volume->totalBytes : 0;
    uint64_t freeBytes = volume ? volume->freeBytes : 0;
    freeSpaceText = std::string(Text(kTextSpaceRemaining)) + std::to_string(freeBytes) + std::string(texts::kByteSuffix);

    // The allocation unit is what a file of CUSVER's size occupies: its size rounded up to whole
    // units, one unit for a small or empty file.
    std::error_code error;
    uint64_t cusverSize = 0;
    if (auto cusver = ResolveBelow(drivePath, kCustomVersionPath)) {
        auto size = fs::file_size(*cusver, error);
        if (!error) cusverSize = size;
    }
    uint64_t block = volume ? volume->blockSize : 0;
    uint64_t unit = block == 0 ? 0 : std::max<uint64_t>(block, (cusverSize + block - 1) / block * block);
    // A volume whose sizes cannot be had cannot be checked: it is not taken for a Flashpod.
    if (unit == 0 || totalBytes / unit > kMaxAllocationUnits) {
        CurrentMessages().Show(kTextIncompatibleFormat);
        return false;
    }
    return true;
}

int CMediaModel::OpenDrive(const fs::path& newDrivePath) {
    if (HasExtraRootFiles(newDrivePath)) {
        CurrentMessages().Show(kTextExtraRootFiles);
        return 1;
    }
    if (OpenMedia(newDrivePath) != 0) return 1;
    drivePath = newDrivePath;
    return 0;
}

int CMediaModel::OpenMedia(const fs::path& newPath) {
    // 1. The platform folder.
    std::error_code error;
    auto platformFolder = ResolveBelow(newPath, kPlatformFolder);
    if (!platformFolder || !fs::is_directory(fs::symlink_status(*platformFolder, error))) {
        CurrentMessages().Show(kTextNoDataOnDrive);
        ResetMediaSide();
        return 1;
    }
    // 2. The CUSTOM version file; its words stay even when a later step fails.
    auto cusver = ReadVersionFile(*ResolveBelow(newPath, kCustomVersionPath));
    if (!cusver) {
        CurrentMessages().Show(kTextIncompatibleVersion);
        ResetMediaSide();
        return 1;
    }
    regionCode = cusver->regionCode;
    customVersion = cusver->customVersion;
    customVersionExtra = cusver->customVersionExtra;
    // 3. The software version file.
    auto version = ReadVersionFile(*ResolveBelow(newPath, kVersionPath));
    if (!version || version->formatNumber != std::stoi(std::string(Text(kTextVersionFormatNumber)))) {
        CurrentMessages().Show(kTextIncompatibleVersion);
        return 1;
    }
    soulVersion = version->soulVersion;
    // 4. A version the capacity table knows.
    if (!capacity.IsKnownVersion(soulVersion)) {
        CurrentMessages().Show(kTextMustUpdate);
        return 1;
    }
    // 5.
    EnableMediaControls(true);
    drivePath = newPath;
    mediaPath = newPath;
    // 6, 7. INHE install.
    inheActive = false;
    auto gvar = ResolveBelow(newPath, kGvarPath);
    if (FileExists(*gvar)) {
        VarFile variables(128);
        variables.LoadScrambled(*gvar);
        int32_t mark = variables.values()[kInheVariable];
        inheActive = mark != 0 && mark != -1;
    }
    // 8.
    if (!CheckMediaFormat(newPath)) {
        EnableMediaControls(false);
        return 1;
    }
    // 9, 10.
    ReadCustomList(mediaPath, savedList, capacity.depUnits);
    workingList = savedList;
    RefreshLists(true);
    // 11.
    label = std::string(Text(regionCode == 2 ? kTextMediaLabel : kTextMediaLabelOther));
    if (soulVersion != 1) label += (regionCode == 2 ? "" : " ") + std::to_string(soulVersion);
    // 12.
    mediaStatusText = FormatNumber(texts::kSoulVersionFormat, soulVersion) + "\r\n\r\n" +
                      FormatNumber(texts::kCustomVersionFormat, customVersion) + "\r\n\r\n" + freeSpaceText +
                      "\r\n\r\n";
    // 13.
    customVersionAtOpen = customVersion;
    return 0;
}

}  // namespace tw
