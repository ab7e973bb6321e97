/*
 * Notes console control events (Ctrl-C, a closed console, shutdown) in an atomic flag. The handler
 * runs on a thread of its own, and `exchange` lets only the first event write the notice.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/StopRequest.h"

namespace tw {
namespace {

std::atomic<bool> received{false};
char notice[256];
DWORD noticeLength = 0;

BOOL WINAPI Note(DWORD) {
    if (!received.exchange(true) && noticeLength > 0) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), notice, noticeLength, &written, nullptr);
    }
    // Handled: the program ends when its work is done.
    return TRUE;
}

}  // namespace

StopRequest::StopRequest(std::string_view text) {
    received = false;
    // The notice is cut to the 256 bytes of `notice`.
    noticeLength = static_cast<DWORD>(std::min(text.size(), sizeof notice));
    text.copy(notice, noticeLength);
    SetConsoleCtrlHandler(Note, TRUE);
}

StopRequest::~StopRequest() { SetConsoleCtrlHandler(Note, FALSE); }

bool StopRequest::Received() { return received.load(); }

}  // namespace tw
