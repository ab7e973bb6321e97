// The Windows ejector: the volume sequence of the NT family. It needs no Qt, so a cross compiler
// can check it. (The vwin32 sequence of the Windows 9x family is not built: Qt 6 does not run
// there.)

#include <windows.h>
#include <winioctl.h>

#include <string>

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/qt/Eject.h"

namespace tw {
namespace {

void SleepFor(std::chrono::milliseconds duration) { Sleep(static_cast<DWORD>(duration.count())); }

bool Control(HANDLE volume, DWORD code, void* input = nullptr, DWORD inputSize = 0) {
    DWORD returned = 0;
    return DeviceIoControl(volume, code, input, inputSize, nullptr, 0, &returned, nullptr) != 0;
}

class NtVolumeEjector : public CVolumeEjector {
public:
    explicit NtVolumeEjector(PauseFunction pause) : pause_(pause ? std::move(pause) : SleepFor) {}

    EjectOutcome EjectMedia(const std::string& drivePath, Messages& messages) override {
        auto fail = [&] {
            messages.Show(kTextCouldNotEject);
            return EjectOutcome::Failed;
        };
        if (drivePath.empty()) return fail();
        const std::string letter(1, drivePath[0]);
        HANDLE volume = OpenVolume(letter);
        if (volume == INVALID_HANDLE_VALUE) return fail();
        // A volume in use cannot be locked; it is tried again for a while, then left alone.
        bool locked = RetryWhileBusy([&] { return Control(volume, FSCTL_LOCK_VOLUME) ? Attempt::Done : Attempt::Busy; },
                                     pause_) == Attempt::Done;
        bool removable = locked && Control(volume, FSCTL_DISMOUNT_VOLUME);
        bool ejected = false;
        if (removable) {
            PREVENT_MEDIA_REMOVAL allow{};
            allow.PreventMediaRemoval = FALSE;
            ejected = Control(volume, IOCTL_STORAGE_MEDIA_REMOVAL, &allow, sizeof allow) &&
                      Control(volume, IOCTL_STORAGE_EJECT_MEDIA);
        }
        // Closing the volume also gives up the lock.
        if (!CloseHandle(volume)) return fail();
        if (ejected)
            PrintDriveLine(texts::kEjectedSafely, letter);
        else if (removable)
            PrintDriveLine(texts::kSafelyRemovable, letter);
        return removable ? EjectOutcome::Released : EjectOutcome::InUse;
    }

private:
    // Opens the volume of a removable or CD-ROM drive; INVALID_HANDLE_VALUE for any other drive.
    static HANDLE OpenVolume(const std::string& letter) {
        DWORD access = 0;
        switch (GetDriveTypeA((letter + ":\\").c_str())) {
            case DRIVE_REMOVABLE:
                access = GENERIC_READ | GENERIC_WRITE;
                break;
            case DRIVE_CDROM:
                access = GENERIC_READ;
                break;
            default:
                PrintDriveLine(texts::kEjectWrongDriveType, {});
                return INVALID_HANDLE_VALUE;
        }
        return CreateFileA(("\\\\.\\" + letter + ":").c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }

    PauseFunction pause_;
};

}  // namespace

std::unique_ptr<CVolumeEjector> MakeVolumeEjector(PauseFunction pause) {
    return std::make_unique<NtVolumeEjector>(std::move(pause));
}

}  // namespace tw
