#include <windows.h>

#include <algorithm>

#include "platform/RegularFile.h"

namespace tw {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

RegularFile::RegularFile(const fs::path& path, Links links)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
    const bool follow = links == Links::Follow;
    // The kind first, so that a device is never opened at all.
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error_ = path.empty() ? ERROR_FILE_NOT_FOUND : static_cast<int>(GetLastError());
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error_ = ERROR_DIRECTORY;
        return;
    }
    // The attributes are the link's own: a link or junction is refused as such when asked.
    if ((attributes & FILE_ATTRIBUTE_DEVICE) || (!follow && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
        error_ = kNotRegularFile;
        return;
    }
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; with FILE_FLAG_OPEN_REPARSE_POINT
    // a link opens as itself. What opens is checked once more.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = static_cast<int>(GetLastError());
        return;
    }
    LARGE_INTEGER size{};
    BY_HANDLE_FILE_INFORMATION information{};
    const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | (follow ? 0 : FILE_ATTRIBUTE_REPARSE_POINT);
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
        !GetFileInformationByHandle(file, &information) || (information.dwFileAttributes & notRegular)) {
        error_ = kNotRegularFile;
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

RegularFile::~RegularFile() {
    if (IsOpen()) CloseHandle(Native(handle_));
}

bool RegularFile::IsOpen() const { return Native(handle_) != INVALID_HANDLE_VALUE; }

std::optional<std::string> RegularFile::Read(std::uint64_t offset, std::size_t length) {
    if (!IsOpen()) return std::nullopt;
    std::string bytes;
    std::size_t got = 0;
    while (got < length) {
        // The buffer grows with what arrives, not with what was asked.
        const DWORD want = static_cast<DWORD>(std::min(length - got, kChunk));
        bytes.resize(got + want);
        OVERLAPPED at{};
        const std::uint64_t position = offset + got;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD n = 0;
        if (!ReadFile(Native(handle_), bytes.data() + got, want, &n, &at)) {
            const DWORD code = GetLastError();
            if (code == ERROR_HANDLE_EOF) break;
            error_ = static_cast<int>(code);
            return std::nullopt;
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    error_ = 0;
    return bytes;
}

}  // namespace tw
