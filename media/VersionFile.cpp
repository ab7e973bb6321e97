#include "media/VersionFile.h"

#include <fstream>

#include "platform/LinkStatus.h"

namespace tw {
namespace {

constexpr size_t kFirstTrailer = 16;
constexpr size_t kSecondTrailer = 12;

uint16_t Word(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::optional<VersionWords> ReadVersionFile(const fs::path& path) {
    // Only a regular file is opened: a pipe in its place would be waited on for good.
    std::error_code error;
    if (!fs::is_regular_file(LinkStatus(path, error))) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    unsigned char head[16];
    if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    uint32_t payload = static_cast<uint32_t>(head[12] | head[13] << 8 | head[14] << 16) | uint32_t{head[15]} << 24;
    // The payload is not needed: step over it instead of reading it.
    if (!file.seekg(payload, std::ios::cur)) return std::nullopt;
    unsigned char trailers[kFirstTrailer + kSecondTrailer];
    if (!file.read(reinterpret_cast<char*>(trailers), sizeof trailers)) return std::nullopt;
    const unsigned char* first = trailers;
    const unsigned char* second = trailers + kFirstTrailer;
    VersionWords words;
    words.formatNumber = Word(first + 10);
    words.soulVersion = Word(first + 12);
    words.customVersion = Word(first + 12);
    words.customVersionExtra = Word(first + 14);
    words.regionCode = Word(second + 8);
    return words;
}

}  // namespace tw
