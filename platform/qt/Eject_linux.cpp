#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/qt/UDisksEjector.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The media root as a mount point: links resolved, no trailing separator.
std::string MountPointOf(const std::string& drivePath) {
    std::error_code error;
    fs::path path = fs::canonical(drivePath, error);
    if (error) path = fs::path(drivePath).lexically_normal();
    std::string text = path.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Writes out what the system still holds for the file system; false when it cannot be opened.
bool Flush(const std::string& mountPoint) {
    int folder = open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    bool flushed = syncfs(folder) == 0;
    return close(folder) == 0 && flushed;
}

void SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace

UDisksEjector::UDisksEjector(std::unique_ptr<UDisksService> service, PauseFunction pause)
    : service_(std::move(service)), pause_(pause ? std::move(pause) : SleepFor) {}

UDisksEjector::~UDisksEjector() = default;

EjectOutcome UDisksEjector::EjectMedia(const std::string& drivePath, Messages& messages) {
    auto fail = [&] {
        messages.Show(kTextCouldNotEject);
        return EjectOutcome::Failed;
    };
    if (!service_) return fail();
    const std::string mountPoint = MountPointOf(drivePath);
    std::optional<UDisksVolume> volume = service_->FindVolume(mountPoint);
    if (!volume) return fail();
    if (!volume->removable && !volume->ejectable) {
        PrintDriveLine(texts::kEjectWrongDriveType, {});
        return fail();
    }
    if (!Flush(mountPoint)) return fail();
    Attempt unmounted = RetryWhileBusy(
        [&] {
            switch (service_->Unmount(volume->block)) {
                case UDisksReply::Done: return Attempt::Done;
                case UDisksReply::Busy: return Attempt::Busy;
                case UDisksReply::Failed: break;
            }
            return Attempt::Failed;
        },
        pause_);
    if (unmounted == Attempt::Failed) return fail();
    // Still in use after every attempt: the media stays mounted, and nothing is said.
    if (unmounted == Attempt::Busy) return EjectOutcome::InUse;

    // A drive that cannot eject (USB sticks, card readers) is powered off instead.
    bool ejected = (volume->ejectable && service_->Eject(volume->drive)) ||
                   (volume->canPowerOff && service_->PowerOff(volume->drive));
    PrintDriveLine(ejected ? texts::kEjectedSafely : texts::kSafelyRemovable, mountPoint);
    return EjectOutcome::Released;
}

std::unique_ptr<CVolumeEjector> MakeVolumeEjector(PauseFunction pause) {
    return std::make_unique<UDisksEjector>(LoadUDisksService(), std::move(pause));
}

}  // namespace tw
