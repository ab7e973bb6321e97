/*
 * Creates a uniquely named folder for temporary work and removes it, with everything in it, when
 * the object is destroyed. path_ stays empty when the folder cannot be created, and then the
 * destructor removes nothing.
 */
#include "platform/ScratchFolder.h"

#include <system_error>

#include "platform/WorkFolder.h"

namespace tw {

ScratchFolder::ScratchFolder(std::string_view prefix) : ScratchFolder(prefix, TemporaryRoot()) {}

ScratchFolder::ScratchFolder(std::string_view prefix, const fs::path& parent) {
    if (auto folder = CreateUniqueWorkFolder(parent, prefix)) path_ = folder->parent_path();
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    // Write permission first, everywhere, so that read-only leftovers can go too.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::error_code ignored;
        // Links are skipped so that permissions never change on what a link points to.
        const bool link = it->is_symlink(ignored);
        if (!ignored && !link) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, error);
}

}  // namespace tw
