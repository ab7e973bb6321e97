#pragma once
// The operating-system file a finished gzip file is written to.

#include <cstddef>
#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

// Opens `path` for binary writing, created or truncated, with owner read and write permission.
// -1 on failure.
int CreateGzipDescriptor(const fs::path& path);
// Writes all `length` bytes; false, with the system's error left behind, when any write fails.
bool WriteGzipDescriptor(int descriptor, const unsigned char* bytes, std::size_t length);
// Closes the descriptor; false when closing reports an error (a write that failed late).
bool CloseGzipDescriptor(int descriptor);

}  // namespace tw
