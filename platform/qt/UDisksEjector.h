#pragma once
// The Linux ejector: asks UDisks2 (UDisksService) for the file system mounted at the media root
// and the drive behind it, which must be removable or ejectable; flushes the file system, has it
// unmounted (retried while busy), and the drive then ejected, or powered off where it cannot eject
// (USB sticks and card readers).

#include <memory>

#include "platform/qt/Eject.h"
#include "platform/qt/UDisksService.h"

namespace tw {

class UDisksEjector : public CVolumeEjector {
public:
    // `service` reaches UDisks2: on the system bus in the program, on a private bus in tests; without
    // one (the module could not be loaded) every eject fails. Without a `pause` it sleeps between
    // attempts.
    UDisksEjector(std::unique_ptr<UDisksService> service, PauseFunction pause);
    ~UDisksEjector() override;
    EjectOutcome EjectMedia(const std::string& drivePath, Messages& messages) override;

private:
    std::unique_ptr<UDisksService> service_;
    PauseFunction pause_;
};

}  // namespace tw
