#include "platform/LinkStatus.h"

namespace tw {

fs::file_status LinkStatus(const fs::path& path, std::error_code& error) { return fs::symlink_status(path, error); }

}  // namespace tw
