#pragma once
// An exclusive lock on a file that every process of the machine sees and that the system drops
// when the holder ends, however it ends: a crash never leaves a stale lock behind.

#include <filesystem>
#include <memory>

namespace tw {

class FileLock {
public:
    // Creates `path` when it is missing and takes the lock without waiting. Nothing, with `error`
    // set to a system error code, when the file cannot be made or opened; nothing with `held` set
    // when another holder has it.
    static std::unique_ptr<FileLock> TryTake(const std::filesystem::path& path, int& error, bool& held);
    // Removes the file while still holding the lock, then gives the lock up.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    struct Handle;
    explicit FileLock(std::unique_ptr<Handle> handle);

private:
    std::unique_ptr<Handle> handle_;
};

}  // namespace tw
