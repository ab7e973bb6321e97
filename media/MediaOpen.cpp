// Opening and checking a media: the drive button and the read of the media into the model.

#include <cstdio>
#include <string>

#include "engine/VarFile.h"
#include "media/CustomList.h"
#include "media/MediaJournal.h"
#include "media/MediaLinks.h"
#include "media/MediaModel.h"
#include "media/VersionFile.h"
#include "platform/FileHelpers.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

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

bool CMediaModel::HasExtraRootFiles(const fs::path& drivePath) {
    std::error_code error;
    for (const auto& entry : ListDirectory(drivePath, error)) {
        std::string name = PathToBytes(entry.path().filename());
        if (!EqualsNoCase(name, kPlatformFolder) && !EqualsNoCase(name, kMarkerFile)) return true;
    }
    return false;
}

bool CMediaModel::HoldsFlashpod(const fs::path& drivePath) {
    bool marker = false, platform = false;
    std::error_code error;
    for (const auto& entry : ListDirectory(drivePath, error)) {
        const std::string name = PathToBytes(entry.path().filename());
        const fs::file_status status = LinkStatus(entry.path(), error);
        if (EqualsNoCase(name, kMarkerFile)) marker = marker || fs::is_regular_file(status);
        if (EqualsNoCase(name, kPlatformFolder)) platform = platform || fs::is_directory(status);
    }
    return marker && platform;
}

bool CMediaModel::CheckMediaFormat(const fs::path& drivePath) {
    auto volume = services_.queryVolume(drivePath);
    uint64_t totalBytes = volume ? volume->totalBytes : 0;
    uint64_t freeBytes = volume ? volume->freeBytes : 0;
    freeSpaceText_ =
        std::string(Text(kTextSpaceRemaining)) + std::to_string(freeBytes) + std::string(texts::kByteSuffix);

    // The allocation unit is what a file of CUSVER's size occupies: its size rounded up to whole
    // units, one unit for a small or empty file.
    std::error_code error;
    uint64_t cusverSize = 0;
    if (auto cusver = ResolveBelow(drivePath, kCustomVersionPath)) {
        auto size = fs::file_size(*cusver, error);
        if (!error) cusverSize = size;
    }
    // The program's own demo Flashpod is a folder on the PC's disk, not a volume of its own.
    if (services_.isDemoFlashpod(drivePath)) return true;
    uint64_t block = volume ? volume->blockSize : 0;
    uint64_t unit = block == 0 ? 0 : std::max<uint64_t>(block, (cusverSize + block - 1) / block * block);
    // A volume whose sizes cannot be had cannot be checked: it is not taken for a Flashpod.
    if (unit == 0 || totalBytes / unit > kMaxAllocationUnits) {
        messages_.Show(kTextIncompatibleFormat);
        return false;
    }
    return true;
}

int CMediaModel::OpenDrive(const fs::path& newDrivePath) {
    if (busy_ != BusyState::Idle) return kRefused;
    // An interrupted write is finished or undone first; its journal is no extra file.
    const Recovery recovery = RecoverInterruptedWrite(newDrivePath, messages_);
    if (recovery == Recovery::InUse || recovery == Recovery::Failed) return kRefused;
    if (HasExtraRootFiles(newDrivePath)) {
        messages_.Show(kTextExtraRootFiles);
        return kRefused;
    }
    int result = ReadMedia(newDrivePath);
    if (result == 0) drivePath_ = newDrivePath;
    Notify();
    return result;
}

int CMediaModel::OpenMedia(const fs::path& newPath) {
    if (busy_ != BusyState::Idle) return kRefused;
    const Recovery recovery = RecoverInterruptedWrite(newPath, messages_);
    if (recovery == Recovery::InUse || recovery == Recovery::Failed) return kRefused;
    int result = ReadMedia(newPath);
    if (result == 0) drivePath_ = newPath;
    Notify();
    return result;
}

int CMediaModel::ReadMedia(const fs::path& newPath) {
    // Without its platform folder the path holds no Flashpod at all.
    std::error_code error;
    auto platformFolder = ResolveBelow(newPath, kPlatformFolder);
    if (!platformFolder || !fs::is_directory(LinkStatus(*platformFolder, error))) {
        messages_.Show(kTextNoDataOnDrive);
        ClearMediaSide();
        return kRefused;
    }
    // Nothing the program resolves below the media may lead outside it.
    if (auto link = FindLinkBelow(newPath)) {
        messages_.ShowText(std::string(texts::kMediaHoldsLink) + PathToBytes(*link));
        ClearMediaSide();
        return kRefused;
    }
    // The CUSTOM version file; its words stay even when a later check fails.
    auto cusver = ReadVersionFile(*ResolveBelow(newPath, kCustomVersionPath));
    if (!cusver) {
        messages_.Show(kTextIncompatibleVersion);
        ClearMediaSide();
        return kRefused;
    }
    regionCode_ = cusver->regionCode;
    customVersion_ = cusver->customVersion;
    customVersionExtra_ = cusver->customVersionExtra;
    // The software version file, and a version the capacity table knows.
    auto version = ReadVersionFile(*ResolveBelow(newPath, kVersionPath));
    if (!version || version->formatNumber != std::stoi(std::string(Text(kTextVersionFormatNumber)))) {
        messages_.Show(kTextIncompatibleVersion);
        return kRefused;
    }
    soulVersion_ = version->soulVersion;
    if (!capacity_.IsKnownVersion(soulVersion_)) {
        messages_.Show(kTextMustUpdate);
        return kRefused;
    }

    EnableMediaControls(true);
    mediaPath_ = newPath;
    // An INHE install holds back the units of its deletion marker. A GVAR that cannot be read
    // counts as all zero.
    inheActive_ = false;
    auto gvar = ResolveBelow(newPath, kGvarPath);
    if (FileExists(*gvar)) {
        VarFile variables(128);
        if (variables.LoadScrambled(*gvar) == VarFile::kCheckFailed) messages_.ShowText(texts::kLoad2Error);
        int32_t mark = variables.values()[kInheVariable];
        inheActive_ = mark != 0 && mark != -1;
    }
    SessionContextChanged();

    if (!CheckMediaFormat(newPath)) {
        EnableMediaControls(false);
        // The edits of the media opened before cannot be written anywhere now.
        editCommandsEnabled_ = false;
        return kRefused;
    }
    MediaEntryList saved;
    int listError = 0;
    if (!ReadCustomList(mediaPath_, saved, capacity_.depUnits, &listError) && listError != 0) {
        // A list that is there but cannot be read is not an empty list: a write would lose it.
        if (listError > 0)
            messages_.ShowSystemError(listError);
        else
            messages_.ShowText(std::string(texts::kMediaFileUnreadable) + PathToBytes(*ResolveBelow(newPath, kCustomListPath)));
        EnableMediaControls(false);
        editCommandsEnabled_ = false;
        return kRefused;
    }
    MediaEntryList working = saved;
    session_.Begin(std::move(saved), std::move(working), true);
    // The working list is what the media holds: there is nothing to write or undo.
    editCommandsEnabled_ = false;

    label_ = std::string(Text(regionCode_ == 2 ? kTextMediaLabel : kTextMediaLabelOther));
    if (soulVersion_ != 1) {
        if (regionCode_ != 2) label_ += ' ';
        label_ += std::to_string(soulVersion_);
    }
    if (services_.isDemoFlashpod(newPath)) label_ += texts::kDemoLabelSuffix;
    mediaStatusText_ = FormatNumber(texts::kSoulVersionFormat, soulVersion_) + "\r\n\r\n" +
                       FormatNumber(texts::kCustomVersionFormat, customVersion_) + "\r\n\r\n" + freeSpaceText_ +
                       "\r\n\r\n";
    customVersionAtOpen_ = customVersion_;
    return 0;
}

}  // namespace tw
