/*
 * Fills VolumeInfo from statvfs and retries while a signal interrupts the call. Both sizes count
 * fragments of f_frsize bytes, while the allocation unit is taken from f_bsize.
 */
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/qt/Volume.h"

namespace tw {

std::optional<VolumeInfo> QueryVolume(const std::filesystem::path& folder) {
    // The path's own bytes, whatever their encoding; nothing is opened.
    struct statvfs sizes {};
    int result;
    do {
        result = ::statvfs(folder.c_str(), &sizes);
    } while (result != 0 && errno == EINTR);
    // A fragment size of zero counts as failure, because every size would otherwise come out as
    // zero.
    if (result != 0 || sizes.f_frsize == 0) return std::nullopt;
    VolumeInfo info;
    info.totalBytes = static_cast<uint64_t>(sizes.f_blocks) * sizes.f_frsize;
    info.freeBytes = static_cast<uint64_t>(sizes.f_bfree) * sizes.f_frsize;
    info.blockSize = sizes.f_bsize;
    return info;
}

}  // namespace tw
