/*
 * Gives the path's own last component when an entry by that name exists, a link included.
 */
#include "platform/NameOnDisk.h"

#include "platform/LinkStatus.h"

namespace tw {

std::optional<fs::path> NameOnDisk(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(LinkStatus(path, error))) return std::nullopt;
    return path.filename();
}

}  // namespace tw
