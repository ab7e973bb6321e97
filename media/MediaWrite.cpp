// "Write": carrying the edits of the working list to the media.

#include <fstream>

#include "engine/DeletionMarker.h"
#include "engine/FileTree.h"
#include "media/CustomList.h"
#include "media/MediaModel.h"
#include "media/MediaTypes.h"
#include "media/MediaUpdate.h"
#include "media/VersionFile.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"
#include "platform/qt/Eject.h"
#include "platform/qt/Settings.h"

namespace tw {
namespace {

constexpr std::string_view kProbeFile = "NIMA.IND";

// Counts what the engine shows, so the write knows whether a failure was already reported.
class CountingMessages : public Messages {
public:
    explicit CountingMessages(Messages& inner) : inner_(inner) {}
    void Show(int textId) override { ++shown, inner_.Show(textId); }
    void ShowText(std::string_view text) override { ++shown, inner_.ShowText(text); }
    bool AskOkCancel(int textId) override { return ++shown, inner_.AskOkCancel(textId); }
    bool AskYesNo(int textId) override { return ++shown, inner_.AskYesNo(textId); }
    void ShowSystemError(int code) override { ++shown, inner_.ShowSystemError(code); }
    void ShowProgress() override { inner_.ShowProgress(); }
    void HideProgress() override { inner_.HideProgress(); }
    int shown = 0;

private:
    Messages& inner_;
};

// Creates and deletes the probe file at the media root; 0 or the system error code.
int ProbeMedia(const fs::path& mediaPath) {
    fs::path probe = mediaPath / std::string(kProbeFile);
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (!file) return LastSystemError();
    std::fclose(file);
    std::error_code ignored;
    fs::remove(probe, ignored);
    return 0;
}

void CollectFiles(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        auto status = fs::symlink_status(entry.path(), error);
        if (fs::is_directory(status))
            CollectFiles(entry.path(), files);
        else
            files.push_back(entry.path());
        PumpMessages();
    }
}

// Empties `folder` but keeps it.
void EmptyFolder(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        if (fs::is_directory(fs::symlink_status(entry.path(), error)))
            DeleteTree(entry.path());
        else
            fs::remove(entry.path(), error);
    }
}

}  // namespace

int CMediaModel::RunEngine(CustomDataPackage& engine) {
    CountingMessages counting(CurrentMessages());
    ScopedMessages scope(counting);
    // One package through the engine; a failure nobody has reported yet is reported here.
    auto install = [&](const fs::path& package, const MediaEntry& entry) {
        int before = counting.shown;
        bool ok = engine.Extract(package, entry.typeName, entry.editState, entry.rvarSkipFlag) == 0 &&
                  engine.RunActions() == 0;
        if (!ok && counting.shown == before) CurrentMessages().Show(kTextInvalidCustomData);
        return ok;
    };

    engine.PrepareWorkFolders(tempFolder);
    engine.mediaRoot = mediaPath;
    for (const auto& entry : workingList.entries)
        if (entry.editState == HIDE_ADD_DEL_ITEM && !install(entry.sourcePath, entry)) return 1;
    for (const auto& entry : workingList.entries) {
        if (entry.editState != ADD_ITEM && entry.editState != HIDE_ADD_ITEM) continue;
        int unused = 0;
        // A type without a deletion marker has nothing to clear first.
        fs::path marker = FindDeletionMarker(TypeNumber(entry.typeName), customVersion, unused);
        if (!marker.empty() && !install(marker, entry)) return 1;
        if (!install(entry.sourcePath, entry)) return 1;
    }
    int before = counting.shown;
    if (engine.FinishArchives() != 0) {
        if (counting.shown == before) ShowSystemErrorCode(LastSystemError());
        return 1;
    }
    return 0;
}

int CMediaModel::CopyStagingToMedia(const std::vector<std::string>& deletions) {
    MediaUpdate update(mediaPath, tempFolder / "FP", tempFolder / "BACKUP");
    return update.Apply(deletions);
}

void CMediaModel::CommitWorkingList() {
    savedList.entries.clear();
    for (auto entry : workingList.entries) {
        if (entry.editState == ADD_ITEM) entry.editState = DEFAULT_ITEM;
        if (entry.editState == DEFAULT_ITEM) savedList.entries.push_back(std::move(entry));
    }
    workingList.entries.clear();
}

int CMediaModel::WriteToMedia() {
    if (writing) return 1;
    // 1. Units.
    if (freeCustomUnits < 0) {
        CurrentMessages().Show(kTextInsufficientCustomUnits);
        return 1;
    }
    if (freeFpUnits < 0) {
        CurrentMessages().Show(kTextInsufficientFpUnits);
        return 1;
    }
    // 2. The CUSTOM version file again.
    if (auto cusver = ReadVersionFile(*ResolveBelow(drivePath, kCustomVersionPath))) {
        regionCode = cusver->regionCode;
        customVersion = cusver->customVersion;
        customVersionExtra = cusver->customVersionExtra;
    }
    // 3, 4. Still the media that was read, in the program's language.
    if (regionCode != programRegion) {
        CurrentMessages().Show(kTextLanguageMismatch);
        return 1;
    }
    if (customVersion != customVersionAtOpen) {
        CurrentMessages().Show(kTextIncompatibleVersion);
        return 1;
    }
    // 5.
    if (!CurrentMessages().AskOkCancel(kTextConfirmWrite)) return 1;
    // 6. The probe.
    if (int code = ProbeMedia(mediaPath)) {
        if (ClassifySystemError(code) == ErrorKind::WriteProtected)
            CurrentMessages().Show(kTextWriteProtected);
        else
            ShowSystemErrorCode(code);
        return 1;
    }
    if (tempFolder.empty()) {
        ShowSystemErrorCode(LastSystemError());
        return 1;
    }

    writing = true;
    // 7. From here on, every end of the write removes the progress window.
    CurrentMessages().ShowProgress();
    auto stop = [&] {
        CurrentMessages().HideProgress();
        EmptyFolder(tempFolder);
        writing = false;
        return 1;
    };
    // 8.
    writableMediaFiles.clear();
    std::vector<fs::path> mediaFiles;
    CollectFiles(mediaPath, mediaFiles);
    for (auto& file : mediaFiles)
        if (IsWritableOrAbsent(file)) writableMediaFiles.push_back(std::move(file));
    // 9. The engine builds everything in the work folder; nothing reaches the media unless all
    // of it succeeded.
    EmptyFolder(tempFolder);
    std::vector<std::string> deletions;
    {
        CustomDataPackage engine;
        if (RunEngine(engine) != 0) return stop();
        deletions = engine.MediaDeletions();
    }
    // 10.
    if (CopyStagingToMedia(deletions) != 0) return stop();
    // 11, 12.
    CommitWorkingList();
    WriteCustomList(mediaPath, savedList);
    // Files that were writable before the write stay writable.
    for (const auto& file : writableMediaFiles)
        if (FileExists(file) && HasReadOnlyAttribute(file)) RemoveReadOnlyAttribute(file);
    // 13, 14.
    CurrentMessages().HideProgress();
    EnableEditCommands(false);
    writing = false;
    // 15.
    OpenMedia(drivePath);
    // 16.
    WriteSetting(kSettingsKey, kSettingFpPath, PathToBytes(drivePath));
    WriteSetting(kSettingsKey, kSettingCusPath, PathToBytes(customDataFolder));
    // 17.
    if (CurrentMessages().AskYesNo(kTextAskEject)) {
        std::unique_ptr<CVolumeEjector> own;
        CVolumeEjector* service = ejector;
        if (!service) service = (own = MakeVolumeEjector()).get();
        CountingMessages counting(CurrentMessages());
        bool released;
        {
            ScopedMessages scope(counting);
            released = service->EjectMedia(PathToBytes(drivePath));
        }
        if (released) {
            CurrentMessages().Show(kTextEjected);
            ResetMediaSide();
        } else if (counting.shown == 0) {
            // Still in use after every attempt: say so rather than nothing.
            CurrentMessages().Show(kTextCouldNotEject);
        }
    }
    // 18.
    EmptyFolder(tempFolder);
    return 0;
}

}  // namespace tw
