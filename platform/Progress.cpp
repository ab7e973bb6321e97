#include "platform/Progress.h"

#include <utility>

namespace tw {
namespace {
ProgressCallback& Current() {
    static ProgressCallback callback;
    return callback;
}
}  // namespace

void PumpMessages(std::string_view step) {
    if (auto& callback = Current()) callback(step);
}

ScopedProgress::ScopedProgress(ProgressCallback callback) : previous_(std::exchange(Current(), std::move(callback))) {}
ScopedProgress::~ScopedProgress() { Current() = std::move(previous_); }

}  // namespace tw
