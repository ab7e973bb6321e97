#pragma once
// Sizes of the volume that holds a folder (a drive root on Windows, the file system of a mount
// point elsewhere).

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw {

struct VolumeInfo {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;  // every free byte of the volume, not only those open to the user
    uint64_t blockSize = 0;  // the allocation unit
};

// Nothing when the folder's volume cannot be queried.
std::optional<VolumeInfo> QueryVolume(const std::filesystem::path& folder);

}  // namespace tw
