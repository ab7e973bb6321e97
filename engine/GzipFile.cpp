#include "engine/GzipFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include <libdeflate.h>

#include "engine/FileError.h"
#include "engine/GzipDescriptor.h"
#include "engine/GzipHeader.h"
#include "engine/LittleEndian.h"
#include "platform/FileHelpers.h"
#include "platform/Progress.h"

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

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Memory for `length` bytes, left uninitialised: pages that are never written cost nothing, so an
// output sized for the worst case holds only what is produced.
std::unique_ptr<unsigned char[]> UninitialisedBytes(std::size_t length) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[length]);
}

bool HasGzipMagic(const unsigned char* bytes) { return bytes[0] == kGzipMagic0 && bytes[1] == kGzipMagic1; }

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
    try {
        return ReadWholeFile(path, maxBytes, error);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return std::nullopt;
    }
}

// Writes `content` to a temporary file beside `target` and renames it over `target`, with the
// target's permissions. On failure the temporary file is removed, the target is untouched and the
// result tells why.
std::error_code ReplaceFileContent(const fs::path& target, std::span<const unsigned char> content) {
    fs::path temporary = target;
    temporary += ".tw-inflate";
    std::error_code error;
    const fs::perms permissions = fs::status(target, error).permissions();
    if (error) return error;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return LastFileError();
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    file.close();
    if (file.fail()) error = LastFileError();
    if (!error) fs::permissions(temporary, permissions, error);
    if (!error) fs::rename(temporary, target, error);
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
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor) {
        errno = ENOMEM;
        return false;
    }
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), source->size());
    auto file = UninitialisedBytes(kGzipFixedHeaderSize + bound + kGzipTrailerSize);
    if (!file) {
        errno = ENOMEM;
        return false;
    }
    AddToTotal(progress, source->size());
    const unsigned char header[kGzipFixedHeaderSize] = {kGzipMagic0, kGzipMagic1, 8, 0, 0, 0, 0, 0, 0, kOperatingSystem};
    std::copy(std::begin(header), std::end(header), file.get());
    const std::size_t deflated = libdeflate_deflate_compress(compressor.get(), source->data(), source->size(),
                                                             file.get() + kGzipFixedHeaderSize, bound);
    // The bound always suffices.
    if (deflated == 0) {
        errno = ENOMEM;
        return false;
    }
    unsigned char* trailer = file.get() + kGzipFixedHeaderSize + deflated;
    WriteLe32(trailer, libdeflate_crc32(0, source->data(), source->size()));
    WriteLe32(trailer + 4, static_cast<uint32_t>(source->size()));
    Advance(progress, source->size());

    const int descriptor = CreateGzipDescriptor(target);
    if (descriptor < 0) return false;
    bool ok = WriteGzipDescriptor(descriptor, file.get(), kGzipFixedHeaderSize + deflated + kGzipTrailerSize);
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
    const std::error_code error = ReplaceFileContent(path, {buffer.get(), length});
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
    const std::optional<std::string> file = ReadSmallFile(path, kMostSourceBytes);
    if (!file || file->size() < 2) return 1;
    const std::span bytes(reinterpret_cast<const unsigned char*>(file->data()), file->size());
    if (!HasGzipMagic(bytes.data())) return 1;
    const auto header = GzipHeaderLength(bytes);
    if (!header) return 1;

    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) return 1;
    // Only the file's own bytes are inflated, and the stream must end within them and within the
    // buffer: a stream cut short is not completed by anything after it.
    std::size_t consumed = 0, produced = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(decompressor.get(), bytes.data() + *header, bytes.size() - *header, buffer,
                                         length, &consumed, &produced);
    if (result != LIBDEFLATE_SUCCESS) return 1;
    Advance(progress, produced);
    length = static_cast<uint32_t>(produced);
    return 0;
}

}  // namespace tw
