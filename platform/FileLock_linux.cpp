#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileLock.h"

namespace tw {

struct FileLock::Handle {
    std::filesystem::path path;
    int fd = -1;
};

FileLock::FileLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

FileLock::~FileLock() {
    // A removable device may refuse once and then take it.
    if (unlink(handle_->path.c_str()) != 0 && errno != ENOENT) unlink(handle_->path.c_str());
    close(handle_->fd);
}

std::unique_ptr<FileLock> FileLock::TryTake(const std::filesystem::path& path, int& error, bool& held) {
    error = 0;
    held = false;
    // The file may be removed by a holder that is just finishing: what is locked must still be the
    // file at `path`, or the lock is taken again on the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            close(fd);
            if (code == EWOULDBLOCK) {
                held = true;
            } else {
                error = code;
            }
            return nullptr;
        }
        struct stat locked {}, named {};
        if (fstat(fd, &locked) == 0 && stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            auto handle = std::make_unique<Handle>();
            handle->path = path;
            handle->fd = fd;
            return std::make_unique<FileLock>(std::move(handle));
        }
        close(fd);
    }
    held = true;
    return nullptr;
}

}  // namespace tw
