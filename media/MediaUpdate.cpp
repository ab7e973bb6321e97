#include "media/MediaUpdate.h"

#include <set>

#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "media/MediaJournal.h"
#include "media/ReadBehind.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/FileLock.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

// What a file takes on the media at least: its size rounded up to this allocation unit.
constexpr uint64_t kAllocationUnit = 32 * 1024;
// The journal folder, its lock, the journal file and the folders a write may create.
constexpr uint64_t kJournalRoom = 16 * kAllocationUnit;

uint64_t FileSizeOrZero(const fs::path& path) {
    std::error_code error;
    const uint64_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

uint64_t Occupied(uint64_t size) { return (size + kAllocationUnit - 1) / kAllocationUnit * kAllocationUnit; }

// The platform's own error codes, as the platform layer's calls return them.
std::error_code SystemCode(int code) { return std::error_code(code, std::system_category()); }

// The copies of the write in its journal folder: what undoing before the commit removes.
void Undo(const fs::path& journalFolder) { ClearJournalFolder(journalFolder); }

// The key two relative paths share when they name the same media file.
std::string Key(const fs::path& mediaRoot, std::string_view relative) {
    auto resolved = ResolveBelow(mediaRoot, relative);
    return resolved ? resolved->lexically_normal().string() : std::string(relative);
}

}  // namespace

MediaUpdate::MediaUpdate(fs::path mediaRoot, fs::path stagingRoot)
    : mediaRoot_(std::move(mediaRoot)), stagingRoot_(std::move(stagingRoot)) {}

void MediaUpdate::Walk(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        std::string relative = prefix + PathToBytes(entry.path().filename());
        auto status = LinkStatus(entry.path(), error);
        if (fs::is_directory(status)) {
            folders_.push_back(relative);
            Walk(entry.path(), relative + "\\");
        } else if (fs::is_regular_file(status)) {
            files_.push_back(relative);
        }
    }
}

int MediaUpdate::Fail(const std::error_code& error, bool isFolder, Messages& messages) {
    switch (ClassifySystemError(error)) {
        case ErrorKind::WriteProtected:
            messages.Show(kTextWriteProtected);
            break;
        case ErrorKind::AccessDenied:
            messages.Show(isFolder ? kTextFolderReadOnly : kTextFileReadOnly);
            break;
        case ErrorKind::DiskFull:
            messages.Show(kTextInsufficientMemory);
            break;
        case ErrorKind::Other:
            ShowFileError(messages, error);
            break;
    }
    return kFailed;
}

int MediaUpdate::Apply(const std::vector<std::string>& deletions, Messages& messages, Progress* progress) {
    folders_.clear();
    files_.clear();
    bytesShort_ = 0;
    Walk(stagingRoot_, "");

    // Room first: every copy lives beside the file it replaces until the commit.
    uint64_t stagedBytes = 0, needed = kJournalRoom;
    for (const auto& relative : files_) {
        const uint64_t size = FileSizeOrZero(*ResolveBelow(stagingRoot_, relative));
        stagedBytes += size;
        needed += Occupied(size);
    }
    std::error_code error;
    const fs::space_info space = fs::space(mediaRoot_, error);
    if (!error && space.available < needed) {
        bytesShort_ = needed - space.available;
        messages.Show(kTextInsufficientMemory);
        return kFailed;
    }

    // The journal folder and its lock: one writer at a time. A folder left by a write that was
    // interrupted is put in order first.
    const fs::path journalFolder = mediaRoot_ / std::string(kJournalFolder);
    if (!fs::create_directory(journalFolder, error) && error) return Fail(error, true, messages);
    int lockError = 0;
    bool held = false;
    auto lock = FileLock::TryTake(journalFolder / std::string(kJournalLock), lockError, held);
    if (held) {
        messages.ShowText(texts::kMediaInUse);
        return kFailed;
    }
    if (!lock) {
        RemoveFromDevice(journalFolder);
        return Fail(SystemCode(lockError), false, messages);
    }
    if (fs::exists(journalFolder / std::string(kJournalFile), error)) {
        // Never written over: the next open finishes it.
        messages.ShowText(texts::kWriteRecoveryFailed);
        return kFailed;
    }
    FlushFolder(mediaRoot_);
    auto endBeforeCommit = [&](int result) {
        Undo(journalFolder);
        lock.reset();
        RemoveFromDevice(journalFolder);
        FlushFolder(mediaRoot_);
        return result;
    };

    // The copies, each flushed, one file after the other: each lies in one piece on the media, and
    // the media sees its calls in the same order at every write. Each copy is read back from the
    // device while the next one is made.
    Journal journal;
    journal.replaces.reserve(files_.size());
    BeginPhase(progress, Phase::Copying, stagedBytes);
    ReadBehind readBehind(progress, stagedBytes);
    auto fail = [&](int code) {
        readBehind.Stop();
        return endBeforeCommit(Fail(SystemCode(code), false, messages));
    };
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (CancelRequested(progress)) {
            readBehind.Stop();
            return endBeforeCommit(kCancelled);
        }
        Journal::Replace replace{std::to_string(i + 1) + ".NEW", files_[i]};
        const fs::path copy = journalFolder / replace.copy, staged = *ResolveBelow(stagingRoot_, files_[i]);
        if (int code = CopyFileToDevice(staged, copy, progress)) return fail(code);
        journal.replaces.push_back(std::move(replace));
        const int before = readBehind.Next([copy, staged](Progress* readBack) {
            const int result = VerifyFile(copy, staged, readBack);
            return result == kContentDiffers ? DeviceIoErrorCode() : result;
        });
        if (before != 0) return fail(before);
    }
    // The copies' names, once for all of them: the commit below relies on them.
    FlushFolder(journalFolder);
    BeginPhase(progress, Phase::Verifying, stagedBytes);
    if (int code = readBehind.Verify()) return fail(code);
    // A file the write both deletes and replaces is replaced: deleting it again when the write is
    // finished a second time would lose the new file.
    std::set<std::string> replaced;
    for (const auto& replace : journal.replaces) replaced.insert(Key(mediaRoot_, replace.target));
    for (const auto& relative : deletions)
        if (!replaced.contains(Key(mediaRoot_, relative))) journal.deletions.push_back(relative);

    if (CancelRequested(progress)) return endBeforeCommit(kCancelled);
    // The commit: the journal file appears whole or not at all.
    if (int code = WriteFileAtomically(journalFolder / std::string(kJournalFile), FormatJournal(journal)))
        return endBeforeCommit(Fail(SystemCode(code), false, messages));

    BeginPhase(progress, Phase::Finishing, journal.replaces.size() + journal.deletions.size());
    if (FinishJournal(mediaRoot_, journalFolder, journal) != 0 &&
        FinishJournal(mediaRoot_, journalFolder, journal) != 0) {
        // Committed but not finished: the journal stays for the next open.
        messages.Show(kTextWriteFailedBroken);
        return kFailed;
    }
    Advance(progress, journal.replaces.size() + journal.deletions.size());
    ClearJournalFolder(journalFolder);
    lock.reset();
    RemoveFromDevice(journalFolder);
    FlushFolder(mediaRoot_);
    return 0;
}

}  // namespace tw
