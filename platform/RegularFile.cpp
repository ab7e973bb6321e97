#include "platform/RegularFile.h"

#include <cstdint>

namespace tw {

std::optional<std::string> RegularFile::ReadToEnd(std::uint64_t offset, std::uint64_t maxBytes) {
    // One byte beyond the limit tells a file that is too large from one that just fits.
    const std::uint64_t asked = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    auto bytes = Read(offset, static_cast<std::size_t>(asked));
    if (bytes && bytes->size() > maxBytes) {
        error_ = kFileTooLarge;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tw
