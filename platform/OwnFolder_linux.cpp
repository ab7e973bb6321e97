/*
 * Opens a folder the user owns, without following a link, and narrows its access to the owner
 * alone.
 */
#include "platform/OwnFolder_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

int OpenOwnFolder(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // Any other mode, 0755 or 01700 alike, is reset to 0700; if fchmod fails the descriptor is
    // closed.
    if (ok && (st.st_mode & 07777) != 0700) ok = fchmod(fd, 0700) == 0;
    if (ok) return fd;
    close(fd);
    return -1;
}

}  // namespace tw
