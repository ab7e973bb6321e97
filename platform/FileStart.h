#pragma once
// The first bytes of a file: package headers, the description beside a package. Only a regular
// file is read (see RegularFile): a folder, a device or a pipe is never opened for reading in a way
// that could block, and a link is refused when the caller asks so.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/RegularFile.h"

namespace tw {

namespace fs = std::filesystem;

// Up to `size` bytes from the start of the regular file at `path`, fewer when the file is
// shorter. Nothing when `path` is empty, is not a regular file (or is a link under
// Links::Refuse), or cannot be opened or read.
std::optional<std::string> ReadFileStart(const fs::path& path, std::size_t size, Links links);

}  // namespace tw
