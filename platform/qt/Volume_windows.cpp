#include <windows.h>

#include <string>

#include "platform/qt/Volume.h"

namespace tw {

std::optional<VolumeInfo> QueryVolume(const std::filesystem::path& folder) {
    // The path's own UTF-16, never the ANSI code page.
    const std::wstring path = folder.wstring();
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free)) return std::nullopt;
    VolumeInfo info;
    info.totalBytes = total.QuadPart;
    info.freeBytes = free.QuadPart;
    // The allocation unit is the volume root's cluster.
    wchar_t root[MAX_PATH + 1] = {};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (GetVolumePathNameW(path.c_str(), root, MAX_PATH) &&
        GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        info.blockSize = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector;
    return info;
}

}  // namespace tw
