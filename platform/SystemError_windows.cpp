/*
 * Gives the Windows side of the system-error functions: codes come from GetLastError, and texts
 * come from FormatMessageW, converted to UTF-8.
 */
#include <windows.h>

#include "platform/SystemError.h"
#include "platform/Utf8_windows.h"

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
        // The ordinary disk-full code and the handle-based one both count as a full disk.
        case ERROR_HANDLE_DISK_FULL:
            return ErrorKind::DiskFull;
        default:
            return ErrorKind::Other;
    }
}

// The wide call: the ANSI one would give the text in the system's code page, not in UTF-8.
std::string SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer. IGNORE_INSERTS leaves placeholders such as %1 untouched. If the call fails, the
    // length is 0 and `buffer` stays null, which gives an empty text.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0,
        nullptr);
    std::wstring_view wide(buffer ? buffer : L"", buffer ? length : 0);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.remove_suffix(1);
    std::string text = Utf8FromWide(wide);
    // The buffer is freed only after conversion, because `wide` views it.
    if (buffer) LocalFree(buffer);
    return text;
}

}  // namespace tw
