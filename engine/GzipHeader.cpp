/*
 * Finds where a gzip member's deflate data starts by walking the RFC 1952 header. It reads the
 * fixed part, then the optional extra field, file name, comment and header CRC in that order, each
 * present only when its flag is set. A method other than deflate, a reserved flag, or any length
 * or terminator that runs past the given bytes gives nothing.
 */
#include "engine/GzipHeader.h"

#include <algorithm>

#include "engine/LittleEndian.h"

namespace tw {
namespace {

constexpr unsigned char kMethodDeflate = 8;
constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr unsigned char kFlagsReserved = 0xC0;

// Moves `at` past the NUL-terminated text that starts there; false when no NUL follows in `file`.
bool SkipText(std::span<const unsigned char> file, std::size_t& at) {
    auto rest = file.subspan(at);
    auto nul = std::find(rest.begin(), rest.end(), 0);
    if (nul == rest.end()) return false;
    at += static_cast<std::size_t>(nul - rest.begin()) + 1;
    return true;
}

}  // namespace

std::optional<std::size_t> GzipHeaderLength(std::span<const unsigned char> file) {
    if (file.size() < kGzipFixedHeaderSize) return std::nullopt;
    if (file[0] != kGzipMagic0 || file[1] != kGzipMagic1) return std::nullopt;
    if (file[2] != kMethodDeflate) return std::nullopt;
    const unsigned char flags = file[3];
    if (flags & kFlagsReserved) return std::nullopt;

    std::size_t at = kGzipFixedHeaderSize;
    if (flags & kFlagExtra) {
        // Comparing the bytes left, rather than adding to `at`, cannot overflow, since `at` never
        // passes the size.
        if (file.size() - at < 2) return std::nullopt;
        const std::size_t extraLength = ReadLe16(&file[at]);
        at += 2;
        if (file.size() - at < extraLength) return std::nullopt;
        at += extraLength;
    }
    if ((flags & kFlagName) && !SkipText(file, at)) return std::nullopt;
    if ((flags & kFlagComment) && !SkipText(file, at)) return std::nullopt;
    if (flags & kFlagHeaderCrc) {
        if (file.size() - at < 2) return std::nullopt;
        // The header CRC is skipped, not checked.
        at += 2;
    }
    return at;
}

}  // namespace tw
