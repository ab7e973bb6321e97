#pragma once
// Fixture builders for ODA archives and gzip files: the bytes of an archive made from (name, data)
// pairs, and gzip files with chosen header and trailer fields. zlib's own reading of a gzip file,
// to check what the program writes, is in ZlibReference.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::test {

struct ArchiveMember {
    std::string name;
    std::string data;
    uint32_t memberInfo = 0;
};

// Where directory entry i starts in an archive, and its fields.
constexpr std::size_t OdaEntryAt(std::size_t i) { return 64 + 144 * i; }
inline constexpr std::size_t kOdaCountAt = 8;
inline constexpr std::size_t kOdaEntryNameAt = 4;
inline constexpr std::size_t kOdaEntryOffsetAt = 132;
inline constexpr std::size_t kOdaEntrySizeAt = 136;

// An archive in the layout the program writes: header "ODAR", 0, 3, count, 144 and 48 zero bytes;
// one entry per member (info, name padded with zeros, offset, size, reserved 0) with offsets
// running on from the end of the directory; then the data in member order.
std::string MakeOdaArchive(const std::vector<ArchiveMember>& members);
// The directory-only form: the same entries with every size 0 and every offset at the end of the
// directory, and no data.
std::string MakeDirectoryOnlyArchive(const std::vector<ArchiveMember>& members);

void PutLe16(std::string& bytes, std::size_t at, uint16_t value);
void PutLe32(std::string& bytes, std::size_t at, uint32_t value);
uint32_t GetLe32(std::string_view bytes, std::size_t at);

// The fields of a hand-made gzip file. The flag byte is made from the optional fields present,
// plus `moreFlags`.
struct GzipFields {
    uint8_t method = 8;
    uint8_t moreFlags = 0;
    uint32_t modificationTime = 0;
    uint8_t extraFlags = 0;
    uint8_t operatingSystem = 3;
    std::optional<std::string> extra;    // flag 0x04
    std::optional<std::string> name;     // flag 0x08, written with its NUL
    std::optional<std::string> comment;  // flag 0x10, written with its NUL
    bool headerCrc = false;              // flag 0x02
    std::optional<uint32_t> crc;         // instead of the content's CRC-32
    std::optional<uint32_t> isize;       // instead of the content's length
    int level = 6;
};

// Raw deflate data (no zlib or gzip wrapper) of `content`.
std::string RawDeflate(std::string_view content, int level = 6);
// A gzip file of `content` with the given fields.
std::string MakeGzip(std::string_view content, const GzipFields& fields = {});

}  // namespace tw::test
