#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/RegularFile.h"

namespace tw {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

RegularFile::RegularFile(const fs::path& path, Links links) : handle_(-1) {
    // The kind first, so that a device or a pipe is never opened at all.
    struct stat status {};
    const bool follow = links == Links::Follow;
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    if (links != Links::Listed) {
        if ((follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0) {
            error_ = errno;
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            error_ = EISDIR;
            return;
        }
        if (!S_ISREG(status.st_mode)) {
            error_ = kNotRegularFile;
            return;
        }
    }
    // O_NONBLOCK: should a pipe take the file's place meanwhile, the open does not wait for a
    // writer; the kind is checked again on the open file.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // A link put in the file's place meanwhile.
        error_ = errno == ELOOP && !follow ? kNotRegularFile : errno;
        return;
    }
    handle_ = fd;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error_ = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        handle_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool RegularFile::IsOpen() const { return handle_ >= 0; }

std::optional<std::string> RegularFile::Read(std::uint64_t offset, std::size_t length) {
    if (!IsOpen()) return std::nullopt;
    std::string bytes;
    // Room for what the file holds by the size the system gave, and one byte more to see its end,
    // so that a whole file is read in one go into a buffer that never moves.
    if (size_ >= offset) bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset + 1)));
    std::size_t got = 0;
    while (got < length) {
        // The buffer grows with what arrives, not with what was asked.
        const std::size_t room = bytes.capacity() - got;
        std::size_t want = std::min(length - got, room > 0 && size_ > 0 ? room : kChunk);
        bytes.resize(got + want);
        ssize_t n = pread(static_cast<int>(handle_), bytes.data() + got, want, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = errno;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    error_ = 0;
    return bytes;
}

}  // namespace tw
