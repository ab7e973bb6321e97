#include "platform/LinkStatus.h"

namespace tw {

fs::file_status LinkStatus(const fs::path& path, std::error_code& error) { return fs::symlink_status(path, error); }

fs::file_type ListedType(const fs::directory_entry& entry, std::error_code& error) {
    // The listing's own type (d_type) answers these without a call to the file system.
    if (entry.is_symlink(error)) return fs::file_type::symlink;
    if (entry.is_directory(error)) return fs::file_type::directory;
    if (entry.is_regular_file(error)) return fs::file_type::regular;
    return entry.symlink_status(error).type();
}

}  // namespace tw
