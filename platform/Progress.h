#pragma once
// The progress callback of long loops. Every step of a long loop (a file copied, a member merged,
// an entry deleted) calls PumpMessages; the window uses the callback to keep painting and to move
// its progress display, the terminal to print progress. Without a callback nothing happens.

#include <functional>
#include <string_view>

namespace tw {

// `step` names what was just done; it may be empty.
using ProgressCallback = std::function<void(std::string_view step)>;

void PumpMessages(std::string_view step = {});

// Installs a callback for the lifetime of this object and restores the previous one afterwards.
class ScopedProgress {
public:
    explicit ScopedProgress(ProgressCallback callback);
    ~ScopedProgress();
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    ProgressCallback previous_;
};

}  // namespace tw
