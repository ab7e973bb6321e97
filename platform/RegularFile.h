#pragma once
// A regular file open for reading. Only a regular file is ever opened: the kind is checked before
// the open, and the open itself never waits (a pipe put in the file's place meanwhile is refused
// on the open file, not waited on). Reads are plain system reads; a failure comes back as a code,
// never as an exception.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

namespace fs = std::filesystem;

// Why a file could not be read, beside the system's own error codes (which are positive).
inline constexpr int kNotRegularFile = -2;  // a pipe, a device, a socket: nothing read waits on them
inline constexpr int kFileTooLarge = -3;     // more bytes than the reader accepts for its kind

enum class Links {
    Follow,  // a link to a regular file is read as that file
    Refuse,  // a link itself, even one to a regular file, is not read (kNotRegularFile)
    // The caller has just listed the path as a regular file, not a link: it is opened without a
    // look first. A link is refused as under Refuse, and anything else put in the file's place
    // meanwhile is refused on the open file.
    Listed,
};

class RegularFile {
public:
    // Opens `path`, following links to a regular file unless `links` refuses them. A folder gives
    // the system's EISDIR (ERROR_DIRECTORY on Windows).
    explicit RegularFile(const fs::path& path, Links links = Links::Follow);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const;
    // The size the file system gives (0 for files whose size it does not know, as /proc's).
    std::uint64_t size() const { return size_; }
    // Why the file did not open or the last read failed: a system error code or kNotRegularFile;
    // 0 after success.
    int error() const { return error_; }

    // Up to `length` bytes from `offset` on, fewer at the end of the file. Nothing, with error()
    // set, when the system refuses the read.
    std::optional<std::string> Read(std::uint64_t offset, std::size_t length);
    // From `offset` to the end of the file, read until the system reports the end (so files whose
    // size is not known are read too). Nothing, with error() kFileTooLarge, when that is more than
    // `maxBytes`.
    std::optional<std::string> ReadToEnd(std::uint64_t offset, std::uint64_t maxBytes);

private:
    std::intptr_t handle_;  // the descriptor or handle, as the platform's file has it
    std::uint64_t size_ = 0;
    int error_ = 0;
};

}  // namespace tw
