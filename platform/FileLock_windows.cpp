#include <windows.h>

#include "platform/FileLock.h"

namespace tw {

struct FileLock::Handle {
    std::filesystem::path path;
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileLock::FileLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

FileLock::~FileLock() {
    // Opened with delete-on-close: the file goes with the handle.
    CloseHandle(handle_->file);
}

std::unique_ptr<FileLock> FileLock::TryTake(const std::filesystem::path& path, int& error, bool& held) {
    error = 0;
    held = false;
    // No sharing: a second opener is refused while the holder keeps the handle, and the system
    // closes it when the holder ends.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) {
            held = true;
        } else {
            error = static_cast<int>(code);
        }
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->path = path;
    handle->file = file;
    return std::make_unique<FileLock>(std::move(handle));
}

}  // namespace tw
