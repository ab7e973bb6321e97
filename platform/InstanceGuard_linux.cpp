#include "platform/InstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/OwnFolder_linux.h"
#include "platform/WorkFolder.h"

namespace tw {

struct InstanceGuard::Markers {
    int instance = -1;
    int notice = -1;

    Markers() = default;
    Markers(const Markers&) = delete;
    Markers& operator=(const Markers&) = delete;
    ~Markers() {
        if (notice >= 0) close(notice);
        if (instance >= 0) close(instance);
    }
};

namespace {

enum class Lock { Taken, HeldElsewhere, Failed };

// Locks the file `name` in the open `folder`, making it when it is missing; the descriptor goes to
// `held`. The file stays when the lock goes: a lock that nobody holds blocks nobody, and removing
// the file could let two copies lock two different files of the same name.
Lock TakeLock(int folder, const char* name, int& held) {
    int fd = openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Lock::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held = fd;
        return Lock::Taken;
    }
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Failed;
}

// The user's folder for the markers: the session's runtime folder, which is the user's alone;
// without one, a folder of the user's in the temporary folder.
std::filesystem::path UserMarkerFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return runtime;
    const std::filesystem::path root = TemporaryRoot();
    if (root.empty()) return {};
    std::filesystem::path folder = root / ("tailwright-" + std::to_string(geteuid()));
    // A folder made earlier is taken back when it is opened; one of someone else's is refused then.
    mkdir(folder.c_str(), 0700);
    return folder;
}

}  // namespace

// Back to an owner of the whole record, which closes the handles as it frees it.
void InstanceGuard::LetGo::operator()(Markers* markers) const { std::unique_ptr<Markers> owned(markers); }

InstanceGuard InstanceGuard::Take(const std::filesystem::path& scope) {
    HeldMarkers markers(std::make_unique<Markers>().release());
    const int folder = OpenOwnFolder(scope.empty() ? UserMarkerFolder() : scope);
    if (folder < 0) return InstanceGuard(StartDecision::Run, std::move(markers));
    StartDecision decision = StartDecision::Run;
    if (TakeLock(folder, kInstanceMarkerName, markers->instance) == Lock::HeldElsewhere) {
        // Another copy runs. Without a notice marker of its own this copy still tells the user.
        const bool noticeShown = TakeLock(folder, kNoticeMarkerName, markers->notice) == Lock::HeldElsewhere;
        decision = noticeShown ? StartDecision::EndSilently : StartDecision::ShowAlreadyRunning;
    }
    close(folder);
    return InstanceGuard(decision, std::move(markers));
}

}  // namespace tw
