#include <windows.h>

#include "platform/SystemError.h"

namespace tw {

int LastSystemError() { return static_cast<int>(GetLastError()); }

int DeviceIoErrorCode() { return static_cast<int>(ERROR_IO_DEVICE); }

ErrorKind ClassifySystemError(int code) {
    switch (static_cast<DWORD>(code)) {
        case ERROR_WRITE_PROTECT:
            return ErrorKind::WriteProtected;
        case ERROR_ACCESS_DENIED:
            return ErrorKind::AccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ErrorKind::DiskFull;
        default:
            return ErrorKind::Other;
    }
}

std::string SystemErrorText(int code) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&buffer), 0,
        nullptr);
    std::string text;
    if (length != 0 && buffer) {
        text.assign(buffer, length);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    if (buffer) LocalFree(buffer);
    return text;
}

}  // namespace tw
