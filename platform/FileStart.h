#pragma once
// The first bytes of a file, read with a single open: package headers, the description beside a
// package. Only a regular file is read; a folder, a device or a pipe is never opened for reading
// in a way that could block, and a link is refused when the caller asks so.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

namespace fs = std::filesystem;

enum class Links {
    Follow,  // a link to a regular file is read as that file
    Refuse,  // a link itself, even one to a regular file, is not read
};

// Up to `size` bytes from the start of the regular file at `path`, fewer when the file is
// shorter. Nothing when `path` is empty, is not a regular file (or is a link under
// Links::Refuse), or cannot be opened or read.
std::optional<std::string> ReadFileStart(const fs::path& path, std::size_t size, Links links);

}  // namespace tw
