#include "media/MediaUpdate.h"

#include "engine/FileTree.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

uint64_t FileSizeOrZero(const fs::path& path) {
    std::error_code error;
    const uint64_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

MediaUpdate::MediaUpdate(fs::path mediaRoot, fs::path stagingRoot, fs::path backupRoot)
    : mediaRoot_(std::move(mediaRoot)), stagingRoot_(std::move(stagingRoot)), backupRoot_(std::move(backupRoot)) {}

void MediaUpdate::Walk(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        std::string relative = prefix + PathToBytes(entry.path().filename());
        auto status = fs::symlink_status(entry.path(), error);
        if (fs::is_directory(status)) {
            folders_.push_back(relative);
            Walk(entry.path(), relative + "\\");
        } else if (fs::is_regular_file(status)) {
            files_.push_back(relative);
        }
    }
}

bool MediaUpdate::BackUp(Change& change, Messages& messages) {
    auto target = ResolveBelow(mediaRoot_, change.relative);
    if (!target) return false;
    change.target = *target;
    if (!IsFile(change.target)) return true;
    change.wasReadOnly = HasReadOnlyAttribute(change.target);
    change.backup = backupRoot_ / std::to_string(deleted_.size() + written_.size());
    std::error_code error;
    fs::copy_file(change.target, change.backup, fs::copy_options::overwrite_existing, error);
    if (error) {
        messages.ShowSystemError(error.value());
        return false;
    }
    return true;
}

int MediaUpdate::Fail(int code, bool isFolder, Messages& messages) {
    switch (ClassifySystemError(code)) {
        case ErrorKind::WriteProtected:
            messages.Show(kTextWriteProtected);
            break;
        case ErrorKind::AccessDenied:
            messages.Show(isFolder ? kTextFolderReadOnly : kTextFileReadOnly);
            break;
        case ErrorKind::DiskFull:
            if (!isFolder) {
                messages.Show(kTextInsufficientMemory);
                break;
            }
            [[fallthrough]];
        case ErrorKind::Other:
            messages.ShowSystemError(code);
            break;
    }
    if (!Restore()) messages.Show(kTextWriteFailedBroken);
    return -1;
}

bool MediaUpdate::Restore() {
    bool whole = true;
    std::error_code error;
    // New files go first: that gives back the room the originals need.
    for (auto& change : written_)
        if (change.done && change.backup.empty()) {
            fs::remove(change.target, error);
            if (error && IsFile(change.target)) whole = false;
        }
    auto putBack = [&](Change& change) {
        if (!change.done || change.backup.empty()) return;
        if (CopyFileAtomically(change.backup, change.target) != 0) {
            // A full media may not hold both copies at once: drop the new one first.
            fs::remove(change.target, error);
            if (CopyFileAtomically(change.backup, change.target) != 0) {
                whole = false;
                return;
            }
        }
        if (change.wasReadOnly) fs::permissions(change.target, fs::perms::owner_write, fs::perm_options::remove, error);
    };
    for (auto& change : written_) putBack(change);
    for (auto& change : deleted_) putBack(change);
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        fs::remove(*it, error);
        if (fs::exists(fs::symlink_status(*it, error))) whole = false;
    }
    return whole;
}

int MediaUpdate::Apply(const std::vector<std::string>& deletions, Messages& messages, Progress* progress) {
    folders_.clear();
    files_.clear();
    deleted_.clear();
    written_.clear();
    createdFolders_.clear();
    Walk(stagingRoot_, "");

    std::error_code error;
    uint64_t stagedBytes = 0;
    for (const auto& relative : files_) stagedBytes += FileSizeOrZero(*ResolveBelow(stagingRoot_, relative));
    BeginPhase(progress, Phase::Copying, stagedBytes);

    // Copies of everything that will be replaced or deleted, before the media is touched.
    fs::create_directories(backupRoot_, error);
    auto backUp = [&](const std::string& relative, std::vector<Change>& changes) {
        Change change{relative, {}, {}, false, false};
        if (!BackUp(change, messages)) return false;
        const uint64_t size = change.backup.empty() ? 0 : FileSizeOrZero(change.backup);
        AddToTotal(progress, size);
        Advance(progress, size);
        changes.push_back(std::move(change));
        return true;
    };
    for (const auto& relative : deletions)
        if (!backUp(relative, deleted_)) return -1;
    for (const auto& relative : files_)
        if (!backUp(relative, written_)) return -1;

    for (const auto& relative : folders_) {
        fs::path folder = *ResolveBelow(mediaRoot_, relative);
        if (!fs::is_directory(folder, error)) {
            if (!fs::create_directory(folder, error) && error) return Fail(error.value(), true, messages);
            createdFolders_.push_back(folder);
        }
    }
    for (auto& change : deleted_) {
        if (change.backup.empty()) continue;
        ClearReadOnly(change.target);
        change.done = true;
        if (!fs::remove(change.target, error) && error) return Fail(error.value(), false, messages);
    }
    for (auto& change : written_) {
        if (!change.backup.empty()) ClearReadOnly(change.target);
        change.done = true;
        if (int code = CopyFileAtomically(*ResolveBelow(stagingRoot_, change.relative), change.target, progress))
            return Fail(code, false, messages);
    }
    BeginPhase(progress, Phase::Verifying, stagedBytes);
    for (auto& change : written_) {
        int result = VerifyFile(change.target, *ResolveBelow(stagingRoot_, change.relative), progress);
        if (result == kContentDiffers) result = DeviceIoErrorCode();
        if (result != 0) return Fail(result, false, messages);
    }
    return 0;
}

}  // namespace tw
