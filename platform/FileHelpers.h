#pragma once
// Small file and path helpers shared by every layer.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

// True when `path` is a regular file (links followed) that can be opened for reading. A folder, a
// pipe or a device is not, and is not opened to find out (platform/RegularFile.h).
bool FileExists(const fs::path& path);
// False only when the file exists (as FileExists) and carries the read-only attribute.
bool IsWritableOrAbsent(const fs::path& path);

// The read-only attribute: no owner write permission on POSIX, the attribute itself on Windows.
// Links are not followed.
bool HasReadOnlyAttribute(const fs::path& path);
// Clears the attribute and keeps every other permission; false when that fails.
bool RemoveReadOnlyAttribute(const fs::path& path);

// Removes a file or an empty folder, trying once more when the first attempt fails (a removable
// device may refuse once and then take it). 0, also when there was nothing to remove, or the system
// error code of the last attempt.
int RemoveFromDevice(const fs::path& path);

// The whole content of a regular file, read with plain system reads; nothing when it cannot be
// opened or read, or is not a regular file.
std::optional<std::string> ReadWholeFile(const fs::path& path);
// The same, and nothing with `error` set (a system error code, kNotRegularFile or kFileTooLarge
// of platform/RegularFile.h) when it fails or holds more than `maxBytes`.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::uint64_t maxBytes, int& error);

// The text after the last separator ('\' or '/'), or the whole path when it holds none.
std::string FileNamePart(std::string_view path);
// The path up to and including its last separator; a path without separator is returned whole.
std::string DirectoryPart(std::string_view path);

}  // namespace tw
