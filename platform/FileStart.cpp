/*
 * Reads a file's first bytes through RegularFile; nothing when the file does not open.
 */
#include "platform/FileStart.h"

namespace tw {

std::optional<std::string> ReadFileStart(const fs::path& path, std::size_t size, Links links) {
    RegularFile file(path, links);
    if (!file.IsOpen()) return std::nullopt;
    return file.Read(0, size);
}

}  // namespace tw
