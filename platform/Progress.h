#pragma once
// How far a long piece of work has got, and whether the user asked to stop it. The work (a write,
// a package folder scan) runs on a worker thread and reports through the `Progress` it was handed;
// the thread that started it reads snapshots, or is told of each change by a listener. Code that
// is given no `Progress` (a null pointer) reports nothing; the helpers below accept null.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

namespace tw {

// The stages of a long piece of work, in the order a write passes through them.
enum class Phase : uint8_t {
    Preparing,  // recording the media's files, checking the staging folder
    Merging,    // packages extracted and merged into working copies, archives compressed
    Copying,    // the staged files copied onto the media
    Verifying,  // the written files read back from the media and compared
    Finishing,  // CUS.CFG, file attributes, clean-up
    Scanning,   // a package folder searched (done and total count packages, not bytes)
};

// The phase's name as the user reads it beside the numbers ("Copying").
std::string_view PhaseName(Phase phase);

struct ProgressSnapshot {
    Phase phase = Phase::Preparing;
    uint64_t done = 0;   // bytes (packages while scanning) done in this phase
    uint64_t total = 0;  // bytes (packages) this phase is known to hold so far
    bool operator==(const ProgressSnapshot&) const = default;
};

// Thread-safe: any thread may report, read or cancel. Reports from several threads reach the
// listener one at a time, in the order their changes were made, so that what it is told never goes
// back; a listener must not report to the Progress that called it.
class Progress {
public:
    // Told of every change, on the thread that reported it.
    using Listener = std::function<void(const ProgressSnapshot&)>;

    Progress() = default;
    explicit Progress(Listener listener) : listener_(std::move(listener)) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Starts `phase` with `total` units of work, none done yet.
    void Begin(Phase phase, uint64_t total);
    // More work became known in the current phase.
    void AddTotal(uint64_t amount);
    // `amount` more units of the current phase are done; `done` never passes `total`.
    void Advance(uint64_t amount);
    ProgressSnapshot Snapshot() const;

    // Asks the work to stop where it still can; the work decides where that is.
    void Cancel() { cancelled_.store(true); }
    bool Cancelled() const { return cancelled_.load(); }

private:
    void Changed(const ProgressSnapshot& state);

    // Held from a change until the listener has been told of it.
    std::mutex reportMutex_;
    mutable std::mutex mutex_;
    ProgressSnapshot state_;
    std::atomic<bool> cancelled_{false};
    Listener listener_;
};

// The same operations on a pointer that may be null.
inline void BeginPhase(Progress* progress, Phase phase, uint64_t total) {
    if (progress) progress->Begin(phase, total);
}
inline void AddToTotal(Progress* progress, uint64_t amount) {
    if (progress) progress->AddTotal(amount);
}
inline void Advance(Progress* progress, uint64_t amount) {
    if (progress) progress->Advance(amount);
}
inline bool CancelRequested(const Progress* progress) { return progress && progress->Cancelled(); }

}  // namespace tw
