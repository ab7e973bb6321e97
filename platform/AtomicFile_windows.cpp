/*
 * Replaces, copies and reads back files through the Win32 API. A replacement is written to the
 * temporary sibling, flushed, and moved over the target with write-through. A copy goes through
 * CopyFileExW, whose callback turns running totals into progress steps, and is then flushed by
 * reopening it. A read-back compares both files piece by piece with streams.
 */
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Progress.h"

namespace tw {
namespace {

// Renames the complete temporary file over `target` (a read-only target too), or removes it when
// `error` says it is not complete. 0 or the error code.
int Finish(const fs::path& temporary, const fs::path& target, DWORD error) {
    // The read-only bit is cleared first so that the replacing move can also go over a read-only
    // target.
    if (error == 0) {
        DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
    }
    // Any failure, in the writing or in the move, removes the temporary file, so no .tw-new
    // sibling is left behind.
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        return static_cast<int>(error);
    }
    return 0;
}

}  // namespace

// Renames on the media are written through (MOVEFILE_WRITE_THROUGH); there is nothing more to flush.
void FlushFolder(const fs::path&) {}

int WriteFileAtomically(const fs::path& target, std::string_view content) {
    fs::path temporary = TemporarySibling(target);
    // CREATE_ALWAYS truncates a leftover temporary file from an earlier failed attempt; share mode
    // 0 keeps others out while it is written.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    DWORD error = 0;
    for (size_t done = 0; done < content.size() && error == 0;) {
        // WriteFile takes a DWORD count, so content is written in pieces of at most 1 GiB: a 3 GiB
        // string needs at least three calls.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr))
            error = GetLastError();
        else
            done += written;
    }
    // The content is flushed before the move, so the renamed file never holds data that was still
    // only in the cache.
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    CloseHandle(file);
    return Finish(temporary, target, error);
}

namespace {

// Flushes an existing file to the device; 0 or the error code.
DWORD FlushToDevice(const fs::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD error = FlushFileBuffers(file) ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}

}  // namespace

namespace {

DWORD CALLBACK CopyProgress(LARGE_INTEGER, LARGE_INTEGER copied, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE,
                            HANDLE, LPVOID data) {
    // CopyFileExW reports the running total copied, and the pair keeps the last total, so each
    // call advances by the difference: totals of 1 MiB and then 3 MiB advance by 1 MiB and then 2
    // MiB.
    auto* reported = static_cast<std::pair<Progress*, uint64_t>*>(data);
    const auto now = static_cast<uint64_t>(copied.QuadPart);
    Advance(reported->first, now - reported->second);
    reported->second = now;
    return PROGRESS_CONTINUE;
}

}  // namespace

int CopyFileToDevice(const fs::path& source, const fs::path& target, Progress* progress) {
    // Whatever is at the target goes first (a read-only file too; a link is removed, not followed).
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    // A missing target is no failure; any other failure to delete stops before anything is copied.
    if (!DeleteFileW(target.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return static_cast<int>(GetLastError());
    std::pair<Progress*, uint64_t> reported{progress, 0};
    // The target was just removed, so a file that appears there in the meantime makes the copy
    // fail instead of being overwritten.
    DWORD error =
        CopyFileExW(source.c_str(), target.c_str(), CopyProgress, &reported, nullptr, COPY_FILE_FAIL_IF_EXISTS)
            ? 0
            : GetLastError();
    if (error == 0) error = FlushToDevice(target);
    if (error != 0) DeleteFileW(target.c_str());
    return static_cast<int>(error);
}

int VerifyFile(const fs::path& written, const fs::path& expected, Progress* progress) {
    std::ifstream a(written, std::ios::binary), b(expected, std::ios::binary);
    // Either file failing to open gives the same code, so the code does not tell which one failed.
    if (!a || !b) return static_cast<int>(ERROR_OPEN_FAILED);
    std::vector<char> x(1 << 20), y(1 << 20);
    for (;;) {
        a.read(x.data(), static_cast<std::streamsize>(x.size()));
        b.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (a.bad() || b.bad()) return static_cast<int>(ERROR_READ_FAULT);
        // A file that ends sooner gives a smaller gcount and so counts as different; both files
        // ending together returns 0.
        if (a.gcount() != b.gcount() || std::memcmp(x.data(), y.data(), static_cast<size_t>(a.gcount())) != 0)
            return kContentDiffers;
        if (a.gcount() == 0) return 0;
        Advance(progress, static_cast<uint64_t>(a.gcount()));
    }
}

}  // namespace tw
