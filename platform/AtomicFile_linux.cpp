#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileDescriptor_linux.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr size_t kPiece = 1 << 20;

int WriteAll(int fd, const char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Reads up to `size` bytes; the count, or -1 with errno set.
ssize_t ReadSome(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

void SyncFolder(const fs::path& target) { FlushFolder(target.parent_path()); }

// Writes the temporary sibling with `fill`, flushes it and renames it over `target`.
int Replace(const fs::path& target, const std::function<int(int fd)>& fill) {
    fs::path temporary = TemporarySibling(target);
    Fd out(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.get() < 0) return errno;
    int error = fill(out.get());
    if (error == 0 && fsync(out.get()) != 0) error = errno;
    int closed = out.Close();
    if (error == 0) error = closed;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    SyncFolder(target);
    return 0;
}

}  // namespace

void FlushFolder(const fs::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int WriteFileAtomically(const fs::path& target, std::string_view content) {
    return Replace(target, [&](int fd) { return WriteAll(fd, content.data(), content.size()); });
}

int CopyFileToDevice(const fs::path& source, const fs::path& target, Progress* progress) {
    Fd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return errno;
    // Whatever is at the target goes first, so that the copy is a new file of its own.
    if (unlink(target.c_str()) != 0 && errno != ENOENT) return errno;
    Fd out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) return errno;
    auto copy = [&]() -> int {
        // The kernel copies without a detour through this process where it can.
        for (;;) {
            ssize_t n = copy_file_range(in.get(), nullptr, out.get(), nullptr, kPiece, 0);
            if (n == 0) return 0;
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) return errno;
                break;
            }
            Advance(progress, static_cast<uint64_t>(n));
        }
        // Between two file systems: still within the kernel, the source's cached pages copied once.
        for (;;) {
            ssize_t n = sendfile(out.get(), in.get(), nullptr, kPiece);
            if (n == 0) return 0;
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno != EINVAL && errno != ENOSYS) return errno;
                break;
            }
            Advance(progress, static_cast<uint64_t>(n));
        }
        std::unique_ptr<char[]> buffer(new char[kPiece]);
        for (;;) {
            ssize_t n = ReadSome(in.get(), buffer.get(), kPiece);
            if (n < 0) return errno;
            if (n == 0) return 0;
            if (int error = WriteAll(out.get(), buffer.get(), static_cast<size_t>(n))) return error;
            Advance(progress, static_cast<uint64_t>(n));
        }
    };
    int error = copy();
    if (error == 0 && fsync(out.get()) != 0) error = errno;
    const int closed = out.Close();
    if (error == 0) error = closed;
    if (error != 0) unlink(target.c_str());
    return error;
}

int VerifyFile(const fs::path& written, const fs::path& expected, Progress* progress) {
    Fd a(open(written.c_str(), O_RDONLY | O_CLOEXEC));
    if (a.get() < 0) return errno;
    Fd b(open(expected.c_str(), O_RDONLY | O_CLOEXEC));
    if (b.get() < 0) return errno;
    // What is in the page cache was never read from the device: drop it (the copy was flushed, so
    // none of it is dirty), so the bytes below come from the media itself. Plain reads, not a
    // mapping: a read error of the device comes back as a result here instead of ending the process.
    posix_fadvise(a.get(), 0, 0, POSIX_FADV_DONTNEED);
    posix_fadvise(a.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<char[]> x(new char[kPiece]), y(new char[kPiece]);
    for (;;) {
        ssize_t n = ReadSome(a.get(), x.get(), kPiece);
        if (n < 0) return errno;
        ssize_t m = ReadSome(b.get(), y.get(), kPiece);
        if (m < 0) return errno;
        if (n != m || std::memcmp(x.get(), y.get(), static_cast<size_t>(n)) != 0) return kContentDiffers;
        if (n == 0) return 0;
        Advance(progress, static_cast<uint64_t>(n));
    }
}

}  // namespace tw
