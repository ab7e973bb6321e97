#pragma once
// An open file descriptor that is closed when it goes out of scope (Linux files only).

#include <unistd.h>

#include <cerrno>

namespace tw {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; the error code of the close, or 0.
    int Close() {
        int result = close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

}  // namespace tw
