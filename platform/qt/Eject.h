#pragma once
// The media eject service: releases the volume of the media and asks the device to eject it. One
// implementation per platform (Eject_linux.cpp over UDisks2, Eject_windows.cpp over the volume
// device); this header and its helpers are free of Qt so the Windows side can be checked by a
// cross compiler.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

class Messages;

// A volume still in use is tried this many times, this far apart, before the eject is given up.
inline constexpr int kEjectAttempts = 20;
inline constexpr std::chrono::milliseconds kEjectRetryPause{500};

// Waits between two attempts on a busy volume. Tests inject one that only counts.
using PauseFunction = std::function<void(std::chrono::milliseconds)>;

// What an eject came to.
enum class EjectOutcome {
    Released,  // the volume was released: the media can be taken out
    InUse,     // still in use after every attempt; nothing was said
    Failed,    // "Could not eject the Flashpod." was shown
};

class CVolumeEjector {
public:
    virtual ~CVolumeEjector() = default;
    // Releases the volume whose root is `drivePath` and asks the device to eject it. Shows "Could
    // not eject the Flashpod." through `messages` when the volume cannot be found, opened or
    // released, and stays silent when it is still in use after every attempt. The outcome is
    // written to standard output as a diagnostic line. The caller never reports an eject that did
    // not happen. May block for a long time (retries, the service's time-outs): run it off the
    // window's thread.
    virtual EjectOutcome EjectMedia(const std::string& drivePath, Messages& messages) = 0;
};

// The platform's ejector; without a `pause` it sleeps between attempts.
std::unique_ptr<CVolumeEjector> MakeVolumeEjector(PauseFunction pause = {});

// What one attempt to release a volume came to.
enum class Attempt { Done, Busy, Failed };

// Runs `attempt` until it is Done or Failed, at most kEjectAttempts times, pausing kEjectRetryPause
// between two attempts; Busy when the last attempt was still busy.
Attempt RetryWhileBusy(const std::function<Attempt()>& attempt, const PauseFunction& pause);

// Writes one of the eject lines (a text with "%c") to standard output, `drive` in place of "%c".
void PrintDriveLine(std::string_view format, std::string_view drive);

}  // namespace tw
