#include "cli/ScratchFolder.h"

#include <random>
#include <string>
#include <system_error>

#include "platform/WorkFolder.h"

namespace tw::cli {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    fs::path root = TemporaryRoot();
    if (root.empty()) return;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = root / ("tailwright-cli-" + std::to_string(random()) + std::to_string(random()));
        std::error_code error;
        // A name that exists already (a folder, a file or a link) is never taken over.
        if (!fs::create_directory(candidate, error) || error) continue;
        fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
        path_ = candidate;
        return;
    }
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace tw::cli
