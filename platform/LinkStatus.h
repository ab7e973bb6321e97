#pragma once
// What a path is, the path itself and not what a link points to: the guard every walk over
// untrusted folders uses before it opens or enters an entry.

#include <filesystem>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

// As fs::symlink_status, and on Windows every reparse point (a symbolic link, a junction, a mount
// point) is a link too (fs::file_type::symlink): the standard library there sees none of them.
fs::file_status LinkStatus(const fs::path& path, std::error_code& error);

// The same for an entry of a folder listing, taken from the listing where it tells (no further
// look at the file system for most entries on Linux).
fs::file_type ListedType(const fs::directory_entry& entry, std::error_code& error);

}  // namespace tw
