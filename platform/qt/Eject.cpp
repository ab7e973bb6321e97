/*
 * Shared eject helpers: a retry loop that waits only between attempts, and a writer that puts the
 * drive in place of the first "%c".
 */
#include "platform/qt/Eject.h"

#include <cstdio>

namespace tw {

Attempt RetryWhileBusy(const std::function<Attempt()>& attempt, const PauseFunction& pause) {
    Attempt result = Attempt::Busy;
    for (int n = 0; n < kEjectAttempts; ++n) {
        // There is no wait before the first attempt, so 20 busy attempts wait 19 times, 9.5
        // seconds in all.
        if (n > 0) pause(kEjectRetryPause);
        result = attempt();
        if (result != Attempt::Busy) break;
    }
    return result;
}

void PrintDriveLine(std::string_view format, std::string_view drive) {
    std::string line(format);
    if (auto at = line.find("%c"); at != std::string::npos) line.replace(at, 2, drive);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tw
