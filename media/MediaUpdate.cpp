#include "media/MediaUpdate.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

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

// The copying ahead's state, shared by its thread and the thread that hands files over.
struct MediaUpdate::Ahead {
    struct Copy {
        std::string name;         // in the journal folder
        uint64_t generation = 0;  // of the staged file when its good copy began; 0: no good copy
        uint64_t occupied = 0;    // what the copy takes on the media
    };

    fs::path journalFolder;
    uint64_t room = 0;  // what the copies may take on the media
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<fs::path> queue;                // staged files to copy, in order
    std::map<fs::path, uint64_t> generations;  // how often each staged file was handed over
    std::map<fs::path, Copy> copies;           // touched by the thread alone until it ends
    uint64_t occupied = 0;
    std::size_t named = 0;  // copies named so far: "1.NEW", "2.NEW", ...
    bool stopping = false;  // no more files come
    bool full = false;      // the next copy would not fit: no more copies
    // The copy in flight: its file, the file's generation when it began, the bytes copied so far.
    fs::path inFlight;
    uint64_t inFlightGeneration = 0;
    uint64_t inFlightDone = 0;
    // Once Apply waits for the copy in flight, its bytes are passed on to here as they come.
    Progress* passOn = nullptr;
    uint64_t passed = 0;
    std::thread thread;

    void Run();
    void Copied(uint64_t done);
};

// Copies the queue's files one after the other. A copy that fails or does not read back the same
// is not used (Apply copies its file itself); the same name is used for a file's copies.
void MediaUpdate::Ahead::Run() {
    std::unique_lock hold(mutex);
    for (;;) {
        wake.wait(hold, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        const fs::path staged = std::move(queue.front());
        queue.pop_front();
        if (full) continue;
        const uint64_t generation = generations[staged];
        Copy& copy = copies[staged];
        if (copy.name.empty()) copy.name = std::to_string(++named) + ".NEW";
        copy.generation = 0;
        hold.unlock();
        const uint64_t size = FileSizeOrZero(staged);
        hold.lock();
        if (occupied - copy.occupied + Occupied(size) > room) {
            full = true;
            continue;
        }
        occupied = occupied - copy.occupied + Occupied(size);
        copy.occupied = Occupied(size);
        inFlight = staged;
        inFlightGeneration = generation;
        inFlightDone = 0;
        const fs::path target = journalFolder / copy.name;
        hold.unlock();
        Progress copying([this](const ProgressSnapshot& state) { Copied(state.done); });
        copying.Begin(Phase::Copying, size);
        int result = CopyFileToDevice(staged, target, &copying);
        if (result == 0) result = VerifyFile(target, staged);
        hold.lock();
        if (result == 0) copy.generation = generation;
        inFlight.clear();
    }
}

// The copy in flight has copied `done` bytes.
void MediaUpdate::Ahead::Copied(uint64_t done) {
    Progress* to = nullptr;
    uint64_t amount = 0;
    {
        std::lock_guard hold(mutex);
        if (done <= inFlightDone) return;
        amount = done - inFlightDone;
        inFlightDone = done;
        to = passOn;
        if (to) passed += amount;
    }
    Advance(to, amount);
}

MediaUpdate::MediaUpdate(fs::path mediaRoot, fs::path stagingRoot)
    : mediaRoot_(std::move(mediaRoot)),
      stagingRoot_(std::move(stagingRoot)),
      journalFolder_(mediaRoot_ / std::string(kJournalFolder)) {}

MediaUpdate::MediaUpdate(MediaUpdate&&) noexcept = default;

MediaUpdate::~MediaUpdate() {
    StopCopyingAhead(nullptr);
    if (lock_) EndBeforeCommit(0);
}

void MediaUpdate::BeginCopyAhead() {
    if (lock_) return;
    std::error_code error;
    const fs::space_info space = fs::space(mediaRoot_, error);
    if (error || space.available < kJournalRoom || OpenJournal(nullptr) != 0) return;
    auto ahead = std::make_unique<Ahead>();
    ahead->journalFolder = journalFolder_;
    ahead->room = space.available - kJournalRoom;
    try {
        ahead->thread = std::thread([state = ahead.get()] { state->Run(); });
    } catch (const std::system_error&) {
        return;  // no thread to be had: Apply copies everything
    }
    ahead_ = std::move(ahead);
}

void MediaUpdate::CopyAhead(const fs::path& staged) {
    if (!ahead_) return;
    const fs::path key = staged.lexically_normal();
    {
        std::lock_guard hold(ahead_->mutex);
        if (ahead_->stopping) return;
        ++ahead_->generations[key];
        ahead_->queue.push_back(key);
    }
    ahead_->wake.notify_one();
}

void MediaUpdate::StopCopyingAhead(Progress* passOn) {
    if (!ahead_ || !ahead_->thread.joinable()) return;
    uint64_t copied = 0;
    {
        std::lock_guard hold(ahead_->mutex);
        ahead_->stopping = true;
        ahead_->queue.clear();
        // Only a copy that will be used counts as copying done.
        if (passOn && !ahead_->inFlight.empty() &&
            ahead_->generations[ahead_->inFlight] == ahead_->inFlightGeneration) {
            ahead_->passOn = passOn;
            ahead_->passed = copied = ahead_->inFlightDone;
        }
    }
    ahead_->wake.notify_one();
    if (copied != 0) Advance(passOn, copied);
    ahead_->thread.join();
}

int MediaUpdate::OpenJournal(Messages* messages) {
    std::error_code error;
    if (!fs::create_directory(journalFolder_, error) && error) return messages ? Fail(error, true, *messages) : kFailed;
    int lockError = 0;
    bool held = false;
    auto lock = FileLock::TryTake(journalFolder_ / std::string(kJournalLock), lockError, held);
    if (held) {
        if (messages) messages->ShowText(texts::kMediaInUse);
        return kFailed;
    }
    if (!lock) {
        RemoveFromDevice(journalFolder_);
        return messages ? Fail(SystemCode(lockError), false, *messages) : kFailed;
    }
    if (fs::exists(journalFolder_ / std::string(kJournalFile), error)) {
        // Never written over: the next open finishes it.
        if (messages) messages->ShowText(texts::kWriteRecoveryFailed);
        return kFailed;
    }
    FlushFolder(mediaRoot_);
    lock_ = std::move(lock);
    return 0;
}

int MediaUpdate::EndBeforeCommit(int result) {
    Undo(journalFolder_);
    lock_.reset();
    RemoveFromDevice(journalFolder_);
    FlushFolder(mediaRoot_);
    return result;
}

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
            staged_.push_back({entry.path().lexically_normal(), FileSizeOrZero(entry.path())});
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
    staged_.clear();
    bytesShort_ = 0;
    Walk(stagingRoot_, "");
    uint64_t stagedBytes = 0;
    for (const auto& file : staged_) stagedBytes += file.size;

    // What was copied ahead is used; what is still to copy ahead is copied below. The copy in
    // flight is waited for, its bytes counted as copying done as they come.
    if (ahead_) BeginPhase(progress, Phase::Copying, stagedBytes);
    StopCopyingAhead(progress);
    std::vector<std::string> madeAhead(files_.size());  // the name of each file's copy made ahead
    std::size_t inFlight = files_.size();               // the file whose copy was in flight
    const uint64_t passed = ahead_ ? ahead_->passed : 0;
    if (ahead_) {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const fs::path& key = staged_[i].path;
            if (ahead_->passOn && key == ahead_->inFlight) inFlight = i;
            auto copy = ahead_->copies.find(key);
            if (copy != ahead_->copies.end() && copy->second.generation != 0 &&
                copy->second.generation == ahead_->generations[key])
                madeAhead[i] = copy->second.name;
        }
    }

    // Room first: every copy lives beside the file it replaces until the commit. What was copied
    // ahead takes its room already; when the rest does not fit, the room is counted again without
    // those copies, as though none had been made.
    auto needed = [&](bool countAhead) {
        uint64_t bytes = kJournalRoom;
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (countAhead || madeAhead[i].empty()) bytes += Occupied(staged_[i].size);
        return bytes;
    };
    std::error_code error;
    fs::space_info space = fs::space(mediaRoot_, error);
    if (!error && lock_ && space.available < needed(false)) {
        EndBeforeCommit(0);
        madeAhead.assign(files_.size(), {});
        space = fs::space(mediaRoot_, error);
    }
    if (!error && space.available < needed(true)) {
        bytesShort_ = needed(true) - space.available;
        messages.Show(kTextInsufficientMemory);
        return lock_ ? EndBeforeCommit(kFailed) : kFailed;
    }

    // The journal folder and its lock: one writer at a time. A folder left by a write that was
    // interrupted is put in order first.
    if (!lock_)
        if (int result = OpenJournal(&messages)) return result;
    const fs::path& journalFolder = journalFolder_;

    // The copies, each flushed, one file after the other: each lies in one piece on the media, and
    // the media sees its calls in the same order at every write. Each copy is read back from the
    // device while the next one is made.
    Journal journal;
    journal.replaces.reserve(files_.size());
    std::size_t named = ahead_ ? ahead_->named : 0;
    if (!ahead_) BeginPhase(progress, Phase::Copying, stagedBytes);
    ReadBehind readBehind(progress, stagedBytes);
    auto fail = [&](int code) {
        readBehind.Stop();
        return EndBeforeCommit(Fail(SystemCode(code), false, messages));
    };
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (CancelRequested(progress)) {
            readBehind.Stop();
            return EndBeforeCommit(kCancelled);
        }
        const fs::path& staged = staged_[i].path;
        const uint64_t size = staged_[i].size;
        // The bytes of this file counted as copied already, while its copy was in flight.
        const uint64_t counted = i == inFlight ? std::min(passed, size) : 0;
        if (!madeAhead[i].empty()) {
            // Copied and read back already.
            Advance(progress, size - counted);
            readBehind.Count(size);
            journal.replaces.push_back({madeAhead[i], files_[i]});
            continue;
        }
        Journal::Replace replace{std::to_string(++named) + ".NEW", files_[i]};
        const fs::path copy = journalFolder / replace.copy;
        Progress copying([progress, counted, seen = uint64_t{0}](const ProgressSnapshot& state) mutable {
            const uint64_t beyond = state.done > counted ? state.done - counted : 0;
            if (beyond > seen) Advance(progress, beyond - std::exchange(seen, beyond));
        });
        copying.Begin(Phase::Copying, size);
        if (int code = CopyFileToDevice(staged, copy, &copying)) return fail(code);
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
    if (!deletions.empty()) {
        std::set<std::string> replaced;
        for (const auto& replace : journal.replaces) replaced.insert(Key(mediaRoot_, replace.target));
        for (const auto& relative : deletions)
            if (!replaced.contains(Key(mediaRoot_, relative))) journal.deletions.push_back(relative);
    }

    if (CancelRequested(progress)) return EndBeforeCommit(kCancelled);
    // The commit: the journal file appears whole or not at all.
    if (int code = WriteFileAtomically(journalFolder / std::string(kJournalFile), FormatJournal(journal)))
        return EndBeforeCommit(Fail(SystemCode(code), false, messages));

    if (committed) committed();
    BeginPhase(progress, Phase::Finishing, journal.replaces.size() + journal.deletions.size());
    if (FinishJournal(mediaRoot_, journalFolder, journal) != 0 &&
        FinishJournal(mediaRoot_, journalFolder, journal) != 0) {
        // Committed but not finished: the journal stays for the next open.
        lock_.reset();
        messages.Show(kTextWriteFailedBroken);
        return kFailed;
    }
    Advance(progress, journal.replaces.size() + journal.deletions.size());
    ClearJournalFolder(journalFolder);
    lock_.reset();
    RemoveFromDevice(journalFolder);
    FlushFolder(mediaRoot_);
    return 0;
}

}  // namespace tw
