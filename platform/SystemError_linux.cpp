#include <cerrno>
#include <cstring>

#include "platform/SystemError.h"

namespace tw {

int LastSystemError() { return errno; }

int DeviceIoErrorCode() { return EIO; }

ErrorKind ClassifySystemError(int code) {
    switch (code) {
        case EROFS:
            return ErrorKind::WriteProtected;
        case EACCES:
        case EPERM:
            return ErrorKind::AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return ErrorKind::DiskFull;
        default:
            return ErrorKind::Other;
    }
}

std::string SystemErrorText(int code) {
    char buffer[256] = {};
    // The GNU variant returns the text, which may or may not live in `buffer`.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

}  // namespace tw
