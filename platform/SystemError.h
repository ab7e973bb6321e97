#pragma once
// The operating system's error codes and texts, shown through the current message sink.

#include <string>

namespace tw {

// The calling thread's last system error code (errno on POSIX, GetLastError on Windows).
int LastSystemError();
// The system's own text for `code`, without a trailing line break.
std::string SystemErrorText(int code);
// Shows the system's text for the calling thread's last error code (OK button).
void ShowSystemError();
// Shows the system's text for `code` (OK button).
void ShowSystemErrorCode(int code);

}  // namespace tw
