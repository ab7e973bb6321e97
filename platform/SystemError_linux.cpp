#include <cerrno>
#include <cstring>

#include "platform/SystemError.h"

namespace tw {

int LastSystemError() { return errno; }

int DeviceIoErrorCode() { return EIO; }

// The system's codes are errno values.
ErrorKind ClassifySystemError(int code) { return ClassifySystemError(std::error_code(code, std::generic_category())); }

std::string SystemErrorText(int code) {
    char buffer[256] = {};
    // The GNU variant returns the text, which may or may not live in `buffer`.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

}  // namespace tw
