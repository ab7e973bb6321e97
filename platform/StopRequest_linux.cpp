/*
 * Notes SIGINT, SIGTERM and SIGHUP in a flag instead of letting them end the program. The
 * constructor prepares the notice and clears the flag before installing the handler, and the
 * destructor puts back the actions saved in `previous`, index by index.
 */
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "platform/StopRequest.h"

namespace tw {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t received = 0;
// Written once by the handler: a copy the handler may read without allocating.
char notice[256];
std::size_t noticeLength = 0;
struct sigaction previous[std::size(kSignals)];

void Note(int) {
    // Later signals find the flag already set, so the notice is written only once.
    if (received) return;
    received = 1;
    if (noticeLength > 0) (void)!write(STDERR_FILENO, notice, noticeLength);
}

}  // namespace

StopRequest::StopRequest(std::string_view text) {
    received = 0;
    noticeLength = std::min(text.size(), sizeof notice);
    text.copy(notice, noticeLength);
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes interrupted system calls rather than letting them fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

StopRequest::~StopRequest() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool StopRequest::Received() { return received != 0; }

}  // namespace tw
