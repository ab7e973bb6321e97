#pragma once
// The operating system's error codes and their texts.

#include <string>
#include <system_error>

namespace tw {

// What a failed write to the media came to, for choosing the message to show.
enum class ErrorKind { WriteProtected, AccessDenied, DiskFull, Other };
ErrorKind ClassifySystemError(int code);
// The same by the error's category: errno values (std::generic_category, as the standard library
// reports many of its failures on every platform) or the system's own codes (std::system_category:
// GetLastError's on Windows).
ErrorKind ClassifySystemError(const std::error_code& error);
// The code of a device input/output error (what a read-back that differs from what was written
// comes to).
int DeviceIoErrorCode();

// The calling thread's last system error code (errno on POSIX, GetLastError on Windows).
int LastSystemError();
// The system's own text for `code`, without a trailing line break.
std::string SystemErrorText(int code);

}  // namespace tw
