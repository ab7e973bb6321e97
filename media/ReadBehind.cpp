/*
 * Each read-back runs on a thread of its own and counts its bytes into the private `held_`
 * Progress. PassOn forwards only the growth of that count to the real progress, and only once
 * Verify has switched passing on, so bytes held back until then arrive in one step.
 */
#include "media/ReadBehind.h"

#include <system_error>

namespace tw {

ReadBehind::ReadBehind(Progress* progress, uint64_t total)
    : progress_(progress), held_([this](const ProgressSnapshot& state) { PassOn(state.done); }) {
    held_.Begin(Phase::Verifying, total);
}

ReadBehind::~ReadBehind() { Stop(); }

void ReadBehind::PassOn(uint64_t done) {
    uint64_t amount = 0;
    {
        std::lock_guard lock(mutex_);
        // Only the growth is passed on, so a repeated or stale count adds nothing and nothing is
        // counted twice.
        if (!passing_ || done <= passed_) return;
        amount = done - passed_;
        passed_ = done;
    }
    Advance(progress_, amount);
}

int ReadBehind::TakePending() { return pending_.valid() ? pending_.get() : 0; }

int ReadBehind::Next(ReadBack readBack) {
    const int before = TakePending();
    if (before != 0) return before;
    auto run = [this, readBack = std::move(readBack)] { return readBack(&held_); };
    try {
        pending_ = std::async(std::launch::async, run);
    } catch (const std::system_error&) {
        // No thread to be had: read back now.
        std::promise<int> done;
        done.set_value(run());
        pending_ = done.get_future();
    }
    return 0;
}

int ReadBehind::Verify() {
    {
        std::lock_guard lock(mutex_);
        passing_ = true;
    }
    PassOn(held_.Snapshot().done);
    return TakePending();
}

void ReadBehind::Stop() {
    if (pending_.valid()) pending_.wait();
    pending_ = {};
}

}  // namespace tw
