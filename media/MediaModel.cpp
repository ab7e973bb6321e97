// The model's state, its busy state and notifications, and the edits of the working list.

#include "media/MediaModel.h"

#include <chrono>
#include <mutex>

#include "engine/FileTree.h"
#include "platform/Messages.h"
#include "platform/WorkFolder.h"
#include "platform/qt/JobRunner.h"

namespace tw {
namespace {

// A progress bar moves no faster than this; more frequent reports only load the owner's thread.
constexpr std::chrono::milliseconds kProgressInterval{20};

}  // namespace

CMediaModel::CMediaModel(Messages& messages, JobRunner& runner, MediaServices services)
    : messages_(messages), runner_(runner), services_(std::move(services)), alive_(std::make_shared<bool>(true)) {
    SessionContextChanged();
    session_.Clear();
}

CMediaModel::~CMediaModel() { *alive_ = false; }

void CMediaModel::Configure(int programRegion, int uiLanguage, CapacityTable capacity) {
    programRegion_ = programRegion;
    capacity_ = std::move(capacity);
    SessionContext context = session_.context();
    context.uiLanguage = uiLanguage;
    session_.SetContext(context);
    SessionContextChanged();
}

void CMediaModel::SessionContextChanged() {
    SessionContext context = session_.context();
    context.capacity = &capacity_;
    context.customVersion = customVersion_;
    context.inheActive = inheActive_;
    session_.SetContext(context);
}

bool CMediaModel::PrepareTempFolder(const fs::path& temporaryRoot) {
    tempFolder_.clear();
    auto folder = PrepareWorkFolder(temporaryRoot);
    if (!folder) return false;
    // Leftovers of an earlier run go; the folder itself is made again, private as before.
    DeleteTree(*folder);
    folder = PrepareWorkFolder(temporaryRoot);
    if (!folder) return false;
    tempFolder_ = *folder;
    return true;
}

void CMediaModel::EnableMediaControls(bool on) {
    mediaControlsEnabled_ = on;
    label_.clear();
    mediaLoaded_ = on;
}

void CMediaModel::ClearMediaSide() {
    freeSpaceText_.clear();
    label_.clear();
    EnableMediaControls(false);
    editCommandsEnabled_ = false;
    session_.Clear();
}

void CMediaModel::ResetMediaSide() {
    if (busy_ != BusyState::Idle) return;
    ClearMediaSide();
    Notify();
}

bool CMediaModel::CannotFit(const PackageEntry& row) const {
    // Without a valid media nothing is greyed.
    return mediaControlsEnabled_ && session_.CannotFit(row);
}

bool CMediaModel::AssignSelectedPackage(const PackageEntry* row, int gameMode,
                                        const std::function<int()>& chooseGameMode) {
    if (busy_ != BusyState::Idle || !mediaLoaded_ || !row) return false;
    // A greyed row asked for by a gesture says what it lacks; one below the media's SP level stops
    // without a word, as its grey says all.
    if (CannotFit(*row) && (session_.BelowSpLevel(*row) || !session_.CheckUnits(*row, messages_))) return false;
    if (IsGamePackage(row->filePath) && (gameMode < 1 || gameMode > 3)) {
        gameMode = chooseGameMode ? chooseGameMode() : 0;
        if (gameMode < 1 || gameMode > 3) return false;
        // The question gave the owner's event loop a turn: a job may have started meanwhile.
        if (busy_ != BusyState::Idle || !mediaLoaded_) return false;
    }
    if (!session_.Assign(*row, gameMode, messages_)) return false;
    editCommandsEnabled_ = true;
    Notify();
    return true;
}

bool CMediaModel::RemoveSelectedEntry(const MediaSelection& selection) {
    if (busy_ != BusyState::Idle || !mediaLoaded_) return false;
    int32_t value = -1;
    if (selection.treeItemValue) {
        value = *selection.treeItemValue;
    } else if (selection.selectedGameList >= 1 && selection.selectedGameList <= 3) {
        // A game mode list shows its newest entry on top.
        const auto& list = display().games[selection.selectedGameList - 1];
        if (list.items.empty()) return false;
        value = list.items.front().value;
    } else {
        value = selection.dragTreeValue;
    }
    if (!session_.Remove(value, messages_)) return false;
    editCommandsEnabled_ = true;
    Notify();
    return true;
}

void CMediaModel::Undo() {
    if (busy_ != BusyState::Idle || !mediaLoaded_) return;
    session_.Undo();
    editCommandsEnabled_ = false;
    Notify();
}

ProgressSnapshot CMediaModel::progress() const { return jobProgress_ ? jobProgress_->Snapshot() : ProgressSnapshot{}; }

void CMediaModel::SetBusy(BusyState state) {
    if (busy_ == state) return;
    busy_ = state;
    if (observer_.busyChanged) observer_.busyChanged(state);
}

void CMediaModel::Notify() {
    if (observer_.changed) observer_.changed();
}

std::unique_ptr<Progress> CMediaModel::MakeJobProgress() {
    struct Throttle {
        std::mutex mutex;
        std::chrono::steady_clock::time_point last;
        std::optional<Phase> phase;
    };
    auto throttle = std::make_shared<Throttle>();
    std::weak_ptr<bool> alive = alive_;
    // The worker reaches the runner, never the model, which may be gone by then.
    JobRunner* runner = &runner_;
    return std::make_unique<Progress>([this, runner, throttle, alive](const ProgressSnapshot& state) {
        {
            std::lock_guard lock(throttle->mutex);
            auto now = std::chrono::steady_clock::now();
            bool newPhase = throttle->phase != state.phase;
            if (!newPhase && now - throttle->last < kProgressInterval) return;
            throttle->last = now;
            throttle->phase = state.phase;
        }
        runner->Post([this, alive, state] {
            auto living = alive.lock();
            if (living && *living && observer_.progressChanged) observer_.progressChanged(state);
        });
    });
}

}  // namespace tw
