#pragma once
// For the Linux files of this layer only: a folder of the user's own, opened so that nobody can
// swap it for a link between the check and its use.

#include <filesystem>

namespace tw {

// Opens the folder at `path` without following a link, makes sure the user owns it, and gives it
// owner-only access. The open descriptor (close-on-exec) for the caller to close, or -1 when
// `path` is not such a folder.
int OpenOwnFolder(const std::filesystem::path& path);

}  // namespace tw
