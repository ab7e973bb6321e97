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
// Loads the archive at `path`, a file of the work folder: 0; kNotAnArchive; -1 after the system's
// text when the file cannot be read or held in memory (the PC's trouble, not the archive's).
int LoadWorkArchive(OdaArchive& archive, const fs::path& path, Progress* progress, Messages& messages) {
    std::error_code error;
    const FileReadability readability = CheckReadable(path, error);
    if (readability != FileReadability::Readable) {
        ShowFileError(messages, readability == FileReadability::Absent
                                    ? std::make_error_code(std::errc::no_such_file_or_directory)
                                    : error);
        return kFailed;
    }
    const int loaded = archive.Load(path, progress);
    if (loaded == 0 || loaded == OdaArchive::kNotAnArchive) return loaded;
    ShowFileError(messages, loaded == OdaArchive::kOutOfMemory    ? std::make_error_code(std::errc::not_enough_memory)
                            : loaded == OdaArchive::kCannotInflate ? archive.inflateError()
                                                                   : LastFileError());
    return kFailed;
}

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
    if (CheckReadable(target, error) != FileReadability::Absent) {
        const int loaded = LoadWorkArchive(merged, target, progress_, *messages_);
        if (loaded == OdaArchive::kNotAnArchive) {
            messages_->Show(kTextNecessaryFilesMissing);
            return kTargetNotAnArchive;
        }
        if (loaded != 0) return kFailed;
    }
    OdaArchive brought;
    const int loaded = LoadWorkArchive(brought, incoming, nullptr, *messages_);
    if (loaded == OdaArchive::kNotAnArchive) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    if (loaded != 0) return kFailed;
    if (!MergeOdaMembers(merged, brought, gameMode)) {
        // A member that cannot take its game mode's name would replace another slot's resource.
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }

    const fs::path written = folder / "NEW.ODA";
    if (merged.Write(written, progress_) != 0) {
        messages_->ShowSystemError(LastSystemError());
        return kFailed;
    }
    ReplaceWorkFile(written, target, error);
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
    std::error_code error;
    const int result = MergeVarFile(FormOf(file), working, *list, gameMode, error);
    // Whenever the merge cannot go on, the working copy is left alone and nothing of it is staged,
    // so that nothing replaces the media's file.
    switch (result) {
        case 0:
            break;
        case VarFile::kCheckFailed:
            messages_->ShowText(texts::kLoad2Error);
            return kFailed;
        case VarFile::kRejected:
            // The package's change list cannot be read: the package is not what it should be.
            messages_->Show(kTextInvalidCustomData);
            return kFailed;
        default:
            // A file of the work folder cannot be read or written: the PC's trouble, in its words.
            ShowFileError(*messages_, error);
            return kFailed;
    }
    const fs::path staged = *ResolveBelow(folders_.fp, mediaPath);
    if (CopyWithFolders(working, staged, error) != 0) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    if (stagedFileWritten) stagedFileWritten(staged);
    return 0;
}

}  // namespace tw
