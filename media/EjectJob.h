#pragma once
// The eject as a job of its own: the service may retry a busy volume for seconds and wait on the
// system's services far longer, so it runs off the window's thread and hands back what it came to.

#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/qt/Eject.h"

namespace tw {

struct EjectResult {
    EjectOutcome outcome = EjectOutcome::Failed;
    std::vector<Notice> notices;  // what the service had to say
};

// Ejects the media at `drivePath` with `ejector`; callable on any thread.
EjectResult RunEjectJob(CVolumeEjector& ejector, const std::string& drivePath);

}  // namespace tw
