// Merging package members into the working copies: archives (action 2) and variable files
// (actions 13 to 15).

#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/OdaArchive.h"
#include "engine/OdaMerge.h"
#include "engine/VarFile.h"
#include "engine/VarMerge.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

constexpr int kFailed = -1;
// MergeOdaArchive: the working archive is not an archive.
constexpr int kTargetNotAnArchive = -20;

const VarFileForm& FormOf(MediaFile file) {
    switch (file) {
        case MediaFile::Gvar:
            return kGvarForm;
        case MediaFile::Rvar:
            return kRvarForm;
        default:
            return kFvarForm;
    }
}

}  // namespace

int CustomDataPackage::MergeArchiveMember(std::string_view path) {
    auto file = MediaFileAt(path);
    // A variable file is no archive to merge into.
    if (file && LayoutOf(*file).archiveKind == kNoArchive) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    if (MakeWorkingCopy(path) != 0) return kFailed;
    const fs::path target = *WorkingFileOf(path);
    auto incoming = ResolveBelow(folders_.cus, path);
    if (!incoming) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    const int kind = file ? LayoutOf(*file).archiveKind : kArchiveMotion;
    const fs::path folder = file ? target.parent_path() : folders_.oda;
    const int result = MergeOdaArchive(folder, GameMode(), target, kind, *incoming);
    if (result == kTargetNotAnArchive) {
        // Nothing may be staged from it; a later merge tries the media's file again.
        std::error_code ignored;
        fs::remove(target, ignored);
        if (file) {
            flags_[static_cast<std::size_t>(*file)] = false;
        } else {
            const std::string key = MediaPathKey(path);
            std::erase_if(otherArchives_, [&](const OtherArchive& archive) { return MediaPathKey(archive.path) == key; });
        }
    }
    return result == 0 ? 0 : kFailed;
}

int CustomDataPackage::MergeOdaArchive(const fs::path& folder, int gameMode, const fs::path& target, int archiveKind,
                                       const fs::path& incoming) {
    OdaArchive merged;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error)) && merged.Load(target, progress_) != 0) {
        messages_->Show(kTextNecessaryFilesMissing);
        return kTargetNotAnArchive;
    }
    OdaArchive brought;
    if (brought.Load(incoming) != 0) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    MergeOdaMembers(merged, brought, gameMode);

    const fs::path written = folder / "NEW.ODA";
    if (merged.Write(written, progress_) != 0) {
        messages_->ShowSystemError(LastSystemError());
        return kFailed;
    }
    fs::rename(written, target, error);
    if (error) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    if (archiveKind == kArchiveDynaudio && merged.WriteDirectoryOnly(folder / "HDDYNAUD.ODA") != 0) {
        messages_->ShowSystemError(LastSystemError());
        return kFailed;
    }
    return 0;
}

int CustomDataPackage::MergeVariables(MediaFile file, std::string_view changeList, int gameMode) {
    const std::string mediaPath = MediaPathOf(file);
    if (MakeWorkingCopy(mediaPath) != 0) return kFailed;
    auto list = ResolveBelow(folders_.cus, changeList);
    if (!list) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    const fs::path working = *WorkingFileOf(mediaPath);
    const int result = MergeVarFile(FormOf(file), working, *list, gameMode);
    // A working copy that cannot be read or fails its check is left alone, so that nothing
    // replaces the media's file.
    if (result == VarFile::kCheckFailed) {
        messages_->ShowText(texts::kLoad2Error);
        return kFailed;
    }
    if (result == VarFile::kFailed) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    if (result != 0) {
        messages_->ShowSystemError(LastSystemError());
        return kFailed;
    }
    std::error_code error;
    if (CopyWithFolders(working, *ResolveBelow(folders_.fp, mediaPath), error) != 0) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    return 0;
}

}  // namespace tw
