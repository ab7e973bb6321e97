#pragma once
// What the Linux ejector asks of UDisks2, with D-Bus out of sight. The conversation itself lives
// in a module of its own (libtailwright-udisks.so, the only part of ours linked with Qt's D-Bus
// library), loaded the first time a media is ejected: tailwright-cli starts without D-Bus and the
// libraries it needs (the window's Qt libraries bring them along of their own).

#include <memory>
#include <optional>
#include <string>

namespace tw {

// The file system mounted at a mount point, and what its drive can do.
struct UDisksVolume {
    std::string block;  // object of the block device that holds the file system
    std::string drive;  // object of the drive behind it
    bool removable = false;
    bool ejectable = false;
    bool canPowerOff = false;
};

// How a request to UDisks2 ended.
enum class UDisksReply { Done, Busy, Failed };

class UDisksService {
public:
    virtual ~UDisksService() = default;
    // The file system mounted at `mountPoint` (no trailing separator), if UDisks2 knows one.
    virtual std::optional<UDisksVolume> FindVolume(const std::string& mountPoint) = 0;
    // Unmounts the file system of the block device `block`; Busy while it is in use.
    virtual UDisksReply Unmount(const std::string& block) = 0;
    // Asks the drive `drive` to eject its medium, or to power off.
    virtual bool Eject(const std::string& drive) = 0;
    virtual bool PowerOff(const std::string& drive) = 0;
};

// The module's file name and the name of its one entry point, a function of this type. It returns
// a new service reaching UDisks2 on the bus at `busAddress`, on the system bus when it is null.
inline constexpr const char* kUDisksModule = "libtailwright-udisks.so";
inline constexpr const char* kUDisksEntryPoint = "tw_udisks_service";
using UDisksEntryPoint = UDisksService* (*)(const char* busAddress);

// Loads the module (beside the program, else from the program's library folder; once for the
// process, never unloaded) and makes a service with it. Nothing when the module cannot be loaded;
// why is written to the diagnostic log.
std::unique_ptr<UDisksService> LoadUDisksService(const char* busAddress = nullptr);

}  // namespace tw
