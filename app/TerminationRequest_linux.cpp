/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the constructing thread. The signal handler
 * writes one byte into a non-blocking socket pair, and a QSocketNotifier on the read end wakes the
 * event loop, which empties the pair and runs the callback. The destructor puts back the earlier
 * handlers, stops the handler writing, and closes the pair.
 */
#include "app/TerminationRequest.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace tw::app {
namespace {

constexpr std::array<int, 3> kRequests = {SIGTERM, SIGINT, SIGHUP};

// The writing end of the pair that wakes the event loop; a signal handler may only write to it.
volatile sig_atomic_t wakeUpFd = -1;

// Runs inside a signal handler, so it only calls write; errno is saved and restored because the
// interrupted code may still read it.
void NoteRequest(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = wakeUpFd;
    if (fd >= 0) {
        // A full pair means a request is waiting already.
        const ssize_t written = write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = saved;
}

}  // namespace

struct TerminationRequest::Watch {
    int pair[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[kRequests.size()] = {};
};

TerminationRequest::TerminationRequest(std::function<void()> onRequest) : watch_(std::make_unique<Watch>()) {
    // If the pair cannot be made, no handler is installed and the destructor returns at once.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, watch_->pair) != 0) return;
    const int readEnd = watch_->pair[0];
    watch_->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(watch_->notifier.get(), &QSocketNotifier::activated, [readEnd, onRequest = std::move(onRequest)] {
        char bytes[16];
        // Reads until the non-blocking pair is empty, so several requests that arrive together run
        // onRequest once.
        while (read(readEnd, bytes, sizeof bytes) > 0) {
        }
        onRequest();
    });
    // Set before the handlers are installed, so the first signal already finds the descriptor.
    wakeUpFd = watch_->pair[1];
    struct sigaction action = {};
    action.sa_handler = NoteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kRequests.size(); ++i) sigaction(kRequests[i], &action, &watch_->previous[i]);
}

TerminationRequest::~TerminationRequest() {
    if (watch_->pair[0] < 0) return;
    for (size_t i = 0; i < kRequests.size(); ++i) sigaction(kRequests[i], &watch_->previous[i], nullptr);
    // Cleared after the old handlers are back and before the pair is closed, so the handler never
    // writes to a closed descriptor.
    wakeUpFd = -1;
    watch_->notifier.reset();
    close(watch_->pair[0]);
    close(watch_->pair[1]);
}

}  // namespace tw::app
