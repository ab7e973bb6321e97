/*
 * Mounts a size-limited tmpfs on a folder with mount(2), keeping strerror's text when that fails.
 */
#include "support/MediaFixture.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace tw::test {

TmpfsMount::TmpfsMount(const fs::path& folder, const std::string& size) : folder_(folder) {
    fs::create_directories(folder_);
    std::string options = "size=" + size + ",mode=0755";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0)
        mounted_ = true;
    else
        reason_ = std::strerror(errno);
}

TmpfsMount::~TmpfsMount() {
    // MNT_DETACH lets the unmount succeed even while something inside the mount is still open.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool TmpfsMount::Remount(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    // The remount passes no options, only the read-only flag or its absence.
    return mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
}

}  // namespace tw::test
