#pragma once
// Reading the copies on the media back behind the copying: while the next file is copied, the one
// copied before it is read back on a thread of its own. One read-back at a time, in the order of
// the copies; the media sees the copies' calls in the same order as without it, since reading back
// changes nothing.

#include <cstdint>
#include <functional>
#include <future>
#include <mutex>

#include "platform/Progress.h"

namespace tw {

class ReadBehind {
public:
    // A read-back: 0, or the system error code of what failed. It reports to the Progress given.
    using ReadBack = std::function<int(Progress*)>;

    // `total`: the bytes all the read-backs will report. They are held back from `progress` until
    // Verifying begins there (Verify), then passed on as they come.
    ReadBehind(Progress* progress, uint64_t total);
    // Waits for the read-back in flight.
    ~ReadBehind();
    ReadBehind(const ReadBehind&) = delete;
    ReadBehind& operator=(const ReadBehind&) = delete;

    // A file has been copied: waits for the read-back before it and begins this one. The result of
    // the one before (0 for the first).
    int Next(ReadBack readBack);

    // `bytes` that were read back before, counted as read back now.
    void Count(uint64_t bytes) { Advance(&held_, bytes); }
    // To call once `progress` has begun Verifying: passes on what was read back so far and waits
    // for the last read-back. Its result.
    int Verify();

    // Waits for the read-back in flight, if any, and drops its result.
    void Stop();

private:
    int TakePending();
    void PassOn(uint64_t done);

    Progress* progress_;
    std::mutex mutex_;
    bool passing_ = false;
    uint64_t passed_ = 0;
    Progress held_;
    std::future<int> pending_;
};

}  // namespace tw
