/*
 * Writes a finished gzip file through the C runtime's descriptors on Windows. The file is opened
 * in binary mode so no byte is translated, and the descriptor is not inherited by child processes.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "engine/GzipDescriptor.h"

namespace tw {

int CreateGzipDescriptor(const fs::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool WriteGzipDescriptor(int descriptor, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        // _write takes an unsigned count and returns an int.
        const unsigned step = static_cast<unsigned>(std::min<std::size_t>(length, INT_MAX));
        const int written = _write(descriptor, bytes, step);
        // A write of zero bytes counts as a failure, so the loop cannot spin.
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseGzipDescriptor(int descriptor) { return _close(descriptor) == 0; }

}  // namespace tw
