/*
 * Reads a file's first bytes on Windows, sharing read, write and delete access so that a file in
 * use still opens. The file counts only when its handle is a disk file with no folder, device or
 * reparse-point attribute. Reads then loop until `size` bytes are read or the file ends.
 */
#include <windows.h>

#include <algorithm>

#include "platform/FileStart.h"

namespace tw {
namespace {

// Closes the handle when the scope ends, so every early return releases it.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::optional<std::string> ReadFileStart(const fs::path& path, std::size_t size, Links links) {
    if (path.empty()) return std::nullopt;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; with FILE_FLAG_OPEN_REPARSE_POINT
    // a link or junction opens as itself and is recognised by its attribute below.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, flags, nullptr));
    // A pipe, console or printer handle is not FILE_TYPE_DISK and is refused before any read.
    if (file.get() == INVALID_HANDLE_VALUE || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    if (information.dwFileAttributes & notRegular) return std::nullopt;
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        // ReadFile takes a DWORD count, so each read asks for at most 1 GiB; a 3 GiB request takes
        // three reads.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(file.get(), bytes.data() + got, chunk, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace tw
