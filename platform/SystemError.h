#pragma once
// The operating system's error codes and their texts.

#include <string>

namespace tw {

// What a failed write to the media came to, for choosing the message to show.
enum class ErrorKind { WriteProtected, AccessDenied, DiskFull, Other };
ErrorKind ClassifySystemError(int code);
// The code of a device input/output error (what a read-back that differs from what was written
// comes to).
int DeviceIoErrorCode();

// The calling thread's last system error code (errno on POSIX, GetLastError on Windows).
int LastSystemError();
// The system's own text for `code`, without a trailing line break.
std::string SystemErrorText(int code);

}  // namespace tw
