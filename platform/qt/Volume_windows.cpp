#include "platform/qt/Volume.h"

#include <QStorageInfo>

namespace tw {

std::optional<VolumeInfo> QueryVolume(const std::filesystem::path& folder) {
    // The path's own UTF-16, not the ANSI code page.
    QStorageInfo storage(QString::fromStdWString(folder.wstring()));
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    VolumeInfo info;
    info.totalBytes = static_cast<uint64_t>(storage.bytesTotal());
    info.freeBytes = static_cast<uint64_t>(storage.bytesFree());
    info.blockSize = static_cast<uint64_t>(storage.blockSize());
    return info;
}

}  // namespace tw
