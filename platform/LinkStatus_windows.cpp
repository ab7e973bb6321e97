#include <windows.h>

#include "platform/LinkStatus.h"

namespace tw {

// libstdc++ for Windows reads the status through any link, so the link's own attributes are
// asked first.
fs::file_status LinkStatus(const fs::path& path, std::error_code& error) {
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        error.clear();
        return fs::file_status(fs::file_type::symlink);
    }
    return fs::symlink_status(path, error);
}

// The listing cannot tell a reparse point here: its attributes are asked for.
fs::file_type ListedType(const fs::directory_entry& entry, std::error_code& error) {
    return LinkStatus(entry.path(), error).type();
}

}  // namespace tw
