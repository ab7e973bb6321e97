/*
 * Builds ODA archive bytes from a 64-byte header, one 144-byte directory entry per member, and the
 * member data appended after the directory. It also holds little-endian byte helpers and assembles
 * gzip files by hand around raw deflate data, so that each header and trailer field, including a
 * deliberately wrong CRC or length, can be chosen by the test.
 */
#include "support/ArchiveBuilder.h"

#include <zlib.h>

#include <stdexcept>

namespace tw::test {
namespace {

// Example: with two members of 10 and 5 bytes, the directory is 64 + 2·144 = 352 bytes. Entry 0
// gets offset 352 and entry 1 gets 362; with withData false both sizes are 0 and both offsets are
// 352.
std::string Entries(const std::vector<ArchiveMember>& members, bool withData) {
    // Pre-filling with zeros supplies the reserved bytes, the header padding and the zero padding
    // after each name.
    std::string bytes(64 + 144 * members.size(), '\0');
    // Replacing 4 characters with 4 keeps the string's length, so later positions stay put.
    bytes.replace(0, 4, "ODAR");
    PutLe16(bytes, 6, 3);
    PutLe32(bytes, kOdaCountAt, static_cast<uint32_t>(members.size()));
    PutLe32(bytes, 12, 144);
    auto offset = static_cast<uint32_t>(bytes.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t at = OdaEntryAt(i);
        const auto size = withData ? static_cast<uint32_t>(members[i].data.size()) : 0u;
        // The name field runs from byte 4 to the offset field at 132, which is 128 bytes. The 127
        // limit keeps at least one zero after the name.
        if (members[i].name.size() > 127) throw std::invalid_argument("member name too long");
        PutLe32(bytes, at, members[i].memberInfo);
        bytes.replace(at + kOdaEntryNameAt, members[i].name.size(), members[i].name);
        PutLe32(bytes, at + kOdaEntryOffsetAt, offset);
        PutLe32(bytes, at + kOdaEntrySizeAt, size);
        // Offsets add up the sizes in member order, so they match the order in which
        // MakeOdaArchive appends the data.
        offset += size;
    }
    return bytes;
}

void AppendLe32(std::string& bytes, uint32_t value) {
    bytes.append(4, '\0');
    // The helper first grows the string by four bytes, because PutLe32 only overwrites and at()
    // throws past the end.
    PutLe32(bytes, bytes.size() - 4, value);
}

}  // namespace

std::string MakeOdaArchive(const std::vector<ArchiveMember>& members) {
    std::string bytes = Entries(members, true);
    for (const auto& member : members) bytes += member.data;
    return bytes;
}

std::string MakeDirectoryOnlyArchive(const std::vector<ArchiveMember>& members) { return Entries(members, false); }

void PutLe16(std::string& bytes, std::size_t at, uint16_t value) {
    // at() throws std::out_of_range rather than writing past the end.
    bytes.at(at) = static_cast<char>(value & 0xFF);
    bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void PutLe32(std::string& bytes, std::size_t at, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLe32(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    // Going through unsigned char stops a byte such as 0x80 from sign-extending into the upper
    // bits of the value.
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return value;
}

std::string RawDeflate(std::string_view content, int level) {
    z_stream stream{};
    // Negative window bits select raw deflate with no zlib header or trailer; 8 is zlib's default
    // memory level.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound is enough room for the whole input, so one Z_FINISH call completes the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out trims the buffer to the bytes actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // deflateEnd comes first, so the stream is freed even when this throws.
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

std::string MakeGzip(std::string_view content, const GzipFields& fields) {
    uint8_t flags = fields.moreFlags;
    // These are the gzip header's FHCRC, FEXTRA, FNAME and FCOMMENT bits, and they are ORed onto
    // moreFlags.
    if (fields.headerCrc) flags |= 0x02;
    if (fields.extra) flags |= 0x04;
    if (fields.name) flags |= 0x08;
    if (fields.comment) flags |= 0x10;

    std::string bytes = {'\x1F', '\x8B', static_cast<char>(fields.method), static_cast<char>(flags)};
    AppendLe32(bytes, fields.modificationTime);
    bytes += static_cast<char>(fields.extraFlags);
    bytes += static_cast<char>(fields.operatingSystem);
    if (fields.extra) {
        bytes.append(2, '\0');
        PutLe16(bytes, bytes.size() - 2, static_cast<uint16_t>(fields.extra->size()));
        bytes += *fields.extra;
    }
    if (fields.name) bytes += *fields.name + '\0';
    if (fields.comment) bytes += *fields.comment + '\0';
    if (fields.headerCrc) {
        // The header CRC covers every header byte written so far, and only its low 16 bits are
        // stored.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        bytes.append(2, '\0');
        PutLe16(bytes, bytes.size() - 2, static_cast<uint16_t>(crc & 0xFFFF));
    }
    bytes += RawDeflate(content, fields.level);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    // Setting crc or isize lets a test write a trailer that does not match the content.
    AppendLe32(bytes, fields.crc.value_or(static_cast<uint32_t>(crc)));
    AppendLe32(bytes, fields.isize.value_or(static_cast<uint32_t>(content.size())));
    return bytes;
}

}  // namespace tw::test
