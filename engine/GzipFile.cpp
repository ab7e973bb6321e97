#include "engine/GzipFile.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/DeflateBlocks.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/GzipDescriptor.h"
#include "engine/GzipHeader.h"
#include "engine/LittleEndian.h"
#include "engine/OrderedWork.h"
#include "engine/RawDeflate.h"
#include "platform/FileHelpers.h"
#include "platform/Progress.h"
#include "platform/RegularFile.h"

namespace tw {
namespace {

// The compression level of every gzip file the program writes.
constexpr int kCompressionLevel = 6;
// The operating system byte of zlib's gzip writer on this system.
#ifdef _WIN32
constexpr unsigned char kOperatingSystem = 10;
#else
constexpr unsigned char kOperatingSystem = 3;
#endif
// ISIZE holds 32 bits, and the media's file system holds no larger file.
constexpr uint64_t kMostSourceBytes = std::numeric_limits<uint32_t>::max();
// Deflate cannot expand data by more than this factor (a 258-byte match coded in two bits).
constexpr uint64_t kMaxDeflateRatio = 1032;

// Memory for `length` bytes, left uninitialised: pages that are never written cost nothing, so an
// output sized for the worst case holds only what is produced.
std::unique_ptr<unsigned char[]> UninitialisedBytes(std::size_t length) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[length]);
}

bool HasGzipMagic(const unsigned char* bytes) { return bytes[0] == kGzipMagic0 && bytes[1] == kGzipMagic1; }

// Files are compressed in pieces of this size, as many at once as there are threads for it, and
// the pieces' deflate streams joined into one: the work takes both cores, and its progress moves
// with each piece.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
// Files are read and inflated content written in pieces of this size, each reported.
constexpr std::size_t kReportedPieceBytes = std::size_t{1} << 20;
// The empty stored block that ends a piece that is not the last: at most a byte to reach the byte
// boundary, then LEN 0 and NLEN 0xFFFF.
constexpr std::size_t kEmptyStoredBlockBytes = 5;
// The header zlib's gzip writer gives: deflate, no flags, time 0, no extra flags.
constexpr unsigned char kHeader[kGzipFixedHeaderSize] = {kGzipMagic0, kGzipMagic1, 8, 0, 0, 0, 0, 0, 0, kOperatingSystem};

// One piece's deflate data, ready to be joined to the next: no bytes when it could not be made.
struct DeflatedPiece {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t length = 0;
};

// Deflates `piece`. Unless it is the last, its last block is made not final and an empty stored
// block follows it, so that the next piece's deflate data can follow on the next byte.
DeflatedPiece DeflatePiece(std::span<const unsigned char> piece, bool last) {
    const std::size_t bound = DeflateBound(piece.size());
    DeflatedPiece out{UninitialisedBytes(bound + kEmptyStoredBlockBytes), 0};
    if (!out.bytes) return {};
    unsigned char* bytes = out.bytes.get();
    out.length = DeflateRaw(piece, kCompressionLevel, {bytes, bound});
    // The bound always suffices.
    if (out.length == 0) return {};
    if (last) return out;
    const std::optional<DeflateEnd> end = FindDeflateEnd({bytes, out.length});
    if (!end) return {};
    bytes[end->lastBlockBit / 8] &= static_cast<unsigned char>(~(1u << (end->lastBlockBit % 8)));
    // The stored block's three header bits (not final, type 0) and the padding are zeros.
    const std::size_t boundary = (end->endBit + 3 + 7) / 8;
    if (end->endBit % 8 != 0) bytes[end->endBit / 8] &= static_cast<unsigned char>((1u << (end->endBit % 8)) - 1);
    for (std::size_t at = (end->endBit + 7) / 8; at < boundary; ++at) bytes[at] = 0;
    const unsigned char lengths[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::copy(std::begin(lengths), std::end(lengths), bytes + boundary);
    out.length = boundary + sizeof lengths;
    return out;
}

// The size of a regular file; nothing for anything else.
std::optional<uint64_t> RegularFileSize(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const uint64_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

// Reads exactly `length` bytes at `offset`.
bool ReadAt(std::ifstream& file, uint64_t offset, unsigned char* bytes, std::size_t length) {
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(length));
    return file.gcount() == static_cast<std::streamsize>(length);
}

// The whole of a regular file of at most `maxBytes`; nothing when it cannot all be read.
std::optional<std::string> ReadSmallFile(const fs::path& path, uint64_t maxBytes) {
    int error = 0;
    std::optional<std::string> content;
    try {
        content = ReadWholeFile(path, maxBytes, error);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    // The reason, for the caller's message: the system's, or the one this reader gives.
    if (!content) errno = error > 0 ? error : error == kFileTooLarge ? EFBIG : EINVAL;
    return content;
}

// Writes `content` to a temporary file beside `target` that then takes its place (ReplaceWorkFile),
// with the target's permissions. On failure the temporary file is removed and the result tells why;
// the target is untouched unless the last step, the rename, failed.
std::error_code ReplaceFileContent(const fs::path& target, std::span<const unsigned char> content, Progress* progress) {
    fs::path temporary = target;
    temporary += ".tw-inflate";
    std::error_code error;
    const fs::perms permissions = fs::status(target, error).permissions();
    if (error) return error;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return LastFileError();
    // In pieces, each reported, so that a large archive shows its progress as it goes out.
    AddToTotal(progress, content.size());
    for (std::size_t done = 0; done < content.size() && file;) {
        const std::size_t piece = std::min(kReportedPieceBytes, content.size() - done);
        file.write(reinterpret_cast<const char*>(content.data() + done), static_cast<std::streamsize>(piece));
        done += piece;
        Advance(progress, piece);
    }
    file.close();
    if (file.fail()) error = LastFileError();
    if (!error) fs::permissions(temporary, permissions, error);
    if (!error) ReplaceWorkFile(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

}  // namespace

bool GzipFile::IsGzip(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[2];
    return file && ReadAt(file, 0, magic, sizeof magic) && HasGzipMagic(magic);
}

bool GzipFile::Compress(const fs::path& sourcePath, fs::path& gzPath, Progress* progress) {
    if (sourcePath.empty()) return false;
    fs::path target = sourcePath;
    target += ".gz";
    // The source is read first, so that a missing source leaves no gzip file behind.
    const std::optional<std::string> source = ReadSmallFile(sourcePath, kMostSourceBytes);
    if (!source) return false;
    const std::span content(reinterpret_cast<const unsigned char*>(source->data()), source->size());
    AddToTotal(progress, content.size());
    std::vector<DeflatedPiece> pieces;
    uint32_t crc = 0;
    try {
        const std::size_t count = std::max<std::size_t>(1, (content.size() + kPieceBytes - 1) / kPieceBytes);
        std::vector<std::function<DeflatedPiece()>> jobs;
        for (std::size_t i = 0; i < count; ++i) {
            jobs.push_back([content, i, count] {
                return DeflatePiece(content.subspan(i * kPieceBytes, std::min(kPieceBytes, content.size() - i * kPieceBytes)),
                                    i + 1 == count);
            });
        }
        OrderedWork<DeflatedPiece> work(std::move(jobs), OrderedWork<DeflatedPiece>::ArchiveThreads());
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<DeflatedPiece> piece = work.Wait(i);
            if (!piece || !piece->bytes) {
                errno = ENOMEM;
                return false;
            }
            const std::size_t pieceBytes = std::min(kPieceBytes, content.size() - i * kPieceBytes);
            crc = Crc32(crc, content.subspan(i * kPieceBytes, pieceBytes));
            Advance(progress, pieceBytes);
            pieces.push_back(std::move(*piece));
        }
    } catch (const std::exception&) {
        errno = ENOMEM;
        return false;
    }
    unsigned char trailer[kGzipTrailerSize];
    WriteLe32(trailer, crc);
    WriteLe32(trailer + 4, static_cast<uint32_t>(content.size()));

    const int descriptor = CreateGzipDescriptor(target);
    if (descriptor < 0) return false;
    bool ok = WriteGzipDescriptor(descriptor, kHeader, sizeof kHeader);
    for (const DeflatedPiece& piece : pieces) ok = ok && WriteGzipDescriptor(descriptor, piece.bytes.get(), piece.length);
    ok = ok && WriteGzipDescriptor(descriptor, trailer, sizeof trailer);
    // Closing can report a write that failed late.
    ok = CloseGzipDescriptor(descriptor) && ok;
    if (!ok) {
        const int reason = errno;
        std::error_code ignored;
        fs::remove(target, ignored);
        errno = reason;
        return false;
    }
    gzPath = target;
    return true;
}

bool GzipFile::InflateInPlace(const fs::path& path, Progress* progress, std::error_code* replaceError) {
    if (path.empty()) return false;
    uint32_t size = 0;
    if (UncompressedSize(path, size) != 0) return false;
    auto buffer = UninitialisedBytes(size);
    if (!buffer) {
        if (replaceError) *replaceError = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
    uint32_t length = size;
    AddToTotal(progress, size);
    if (Inflate(path, buffer.get(), length, progress) != 0) return false;
    // The announced size was counted; a stream that ends early leaves the rest done.
    Advance(progress, size - length);
    const std::error_code error = ReplaceFileContent(path, {buffer.get(), length}, progress);
    if (error && replaceError) *replaceError = error;
    return !error;
}

int GzipFile::UncompressedSize(const fs::path& path, uint32_t& size) {
    const auto fileSize = RegularFileSize(path);
    if (!fileSize || *fileSize < kGzipFixedHeaderSize + kGzipTrailerSize) return 1;
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[2];
    unsigned char isize[4];
    if (!file || !ReadAt(file, 0, magic, sizeof magic) || !HasGzipMagic(magic)) return 1;
    if (!ReadAt(file, *fileSize - sizeof isize, isize, sizeof isize)) return 1;
    const uint32_t announced = ReadLe32(isize);
    if (announced > *fileSize * kMaxDeflateRatio) return 1;
    size = announced;
    return 0;
}

int GzipFile::Inflate(const fs::path& path, unsigned char* buffer, uint32_t& length, Progress* progress) {
    const auto fileSize = RegularFileSize(path);
    if (!fileSize) return 1;
    if (*fileSize == 0) return 0;
    if (*fileSize > kMostSourceBytes) return 1;
    if (*fileSize < 2) return 1;
    // Read into memory that is not filled first: every byte of it is read.
    const auto size = static_cast<std::size_t>(*fileSize);
    const auto file = UninitialisedBytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!file || !in) return 1;
    // Read in pieces, each reported: a large archive shows its progress before it is inflated.
    AddToTotal(progress, size);
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(kReportedPieceBytes, size - done);
        if (!ReadAt(in, done, file.get() + done, piece)) return 1;
        done += piece;
        Advance(progress, piece);
    }
    const std::span<const unsigned char> bytes(file.get(), size);
    if (!HasGzipMagic(bytes.data())) return 1;
    const auto header = GzipHeaderLength(bytes);
    if (!header) return 1;

    // Only the file's own bytes are inflated, and the stream must end within them and within the
    // buffer: a stream cut short is not completed by anything after it.
    std::size_t consumed = 0, produced = 0;
    if (!InflateRaw(bytes.subspan(*header), {buffer, length}, consumed, produced)) return 1;
    Advance(progress, produced);
    length = static_cast<uint32_t>(produced);
    return 0;
}

}  // namespace tw
