/*
 * Writes a finished gzip file through POSIX descriptors. open creates or truncates the file, write
 * is repeated until every byte is out, and close reports any late error.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/GzipDescriptor.h"

namespace tw {

int CreateGzipDescriptor(const fs::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

bool WriteGzipDescriptor(int descriptor, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        // An interrupted write is retried.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // A write of zero bytes becomes an EIO failure, so the loop cannot spin.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseGzipDescriptor(int descriptor) { return close(descriptor) == 0; }

}  // namespace tw
