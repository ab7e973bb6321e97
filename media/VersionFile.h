#pragma once
// VERSION and CUSVER: a 16-byte head whose last word is a payload length, the payload, and two
// trailers that hold the version words.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

inline constexpr std::string_view kVersionPath = "ZEPH-Q\\APP\\VERSION";
inline constexpr std::string_view kCustomVersionPath = "ZEPH-Q\\APP\\DATA\\P\\CUSVER";

struct VersionWords {
    uint16_t formatNumber = 0;        // VERSION: first trailer, offset 10
    uint16_t soulVersion = 0;         // VERSION: first trailer, offset 12
    uint16_t customVersion = 0;       // CUSVER: first trailer, offset 12
    uint16_t customVersionExtra = 0;  // CUSVER: first trailer, offset 14
    uint16_t regionCode = 0;          // CUSVER: second trailer, offset 8
};

// The words of a VersionFile; nothing when the file cannot be opened or is shorter than its
// layout (its payload length points past its end).
std::optional<VersionWords> ReadVersionFile(const fs::path& path);

}  // namespace tw
