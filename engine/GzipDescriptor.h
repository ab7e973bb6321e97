#pragma once
// The operating-system file descriptor that zlib's gzip writer is attached to (gzdopen).

#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

// Opens `path` for binary reading and writing, created or truncated, with owner read and write
// permission. -1 on failure.
int CreateGzipDescriptor(const fs::path& path);
// Closes a descriptor that no gzip stream took over.
void CloseGzipDescriptor(int descriptor);

}  // namespace tw
