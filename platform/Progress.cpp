/*
 * Keeps the current phase and its counts under one mutex and tells the listener of every change.
 * Each report holds reportMutex_ across both the update and the listener call, so listener calls
 * follow the order of the changes. mutex_ alone guards the state, so Snapshot can still read it
 * while a listener runs, and the listener gets a copy that other threads cannot alter.
 */
#include "platform/Progress.h"

#include <algorithm>

namespace tw {

std::string_view PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Preparing: return "Preparing";
        case Phase::Merging: return "Merging";
        case Phase::Copying: return "Copying";
        case Phase::Verifying: return "Verifying";
        case Phase::Finishing: return "Finishing";
        case Phase::Scanning: return "Scanning";
    }
    return {};
}

void Progress::Begin(Phase phase, uint64_t total) {
    std::lock_guard reporting(reportMutex_);
    ProgressSnapshot state;
    {
        std::lock_guard lock(mutex_);
        state_ = {phase, 0, total};
        state = state_;
    }
    Changed(state);
}

void Progress::AddTotal(uint64_t amount) {
    std::lock_guard reporting(reportMutex_);
    ProgressSnapshot state;
    {
        std::lock_guard lock(mutex_);
        state_.total += amount;
        state = state_;
    }
    Changed(state);
}

void Progress::Advance(uint64_t amount) {
    std::lock_guard reporting(reportMutex_);
    ProgressSnapshot state;
    {
        std::lock_guard lock(mutex_);
        // Clamped to the total: with total 100 and done 90, Advance(30) leaves done at 100.
        state_.done = std::min(state_.total, state_.done + amount);
        state = state_;
    }
    Changed(state);
}

ProgressSnapshot Progress::Snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void Progress::Changed(const ProgressSnapshot& state) {
    if (listener_) listener_(state);
}

}  // namespace tw
