#pragma once
// The Linux ejector: talks to UDisks2 over D-Bus. The media root is the mount point of a file
// system; its block device is looked up among UDisks2's objects, the drive behind it must be
// removable or ejectable, the file system is flushed and unmounted (retried while busy), and the
// drive is then ejected, or powered off where it cannot eject (USB sticks and card readers).

#include <QDBusConnection>

#include "platform/qt/Eject.h"

namespace tw {

class UDisksEjector : public CVolumeEjector {
public:
    // `bus` is the bus UDisks2 is reached on: the system bus in the program, a private bus in tests.
    // Without a `pause` it sleeps between attempts.
    UDisksEjector(QDBusConnection bus, PauseFunction pause);
    EjectOutcome EjectMedia(const std::string& drivePath, Messages& messages) override;

private:
    QDBusConnection bus_;
    PauseFunction pause_;
};

}  // namespace tw
