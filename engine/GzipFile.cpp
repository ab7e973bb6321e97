#include "engine/GzipFile.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "engine/FileError.h"
#include "engine/GzipDescriptor.h"
#include "engine/GzipHeader.h"
#include "engine/LittleEndian.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr std::size_t kTransferSize = 16384;
// Report progress once per this many transfer blocks (256 KiB: a few milliseconds of deflate).
constexpr std::size_t kBlocksPerProgressStep = 16;
// Inflating produces this much before it reports progress.
constexpr uInt kInflateStep = 1u << 20;
// Deflate cannot expand data by more than this factor (a 258-byte match coded in two bits).
constexpr uint64_t kMaxDeflateRatio = 1032;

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

// The first `size` bytes of the file; nothing when they cannot all be read.
std::optional<std::vector<unsigned char>> ReadExactly(const fs::path& path, uint64_t size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!ReadAt(file, 0, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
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

GzipFile::~GzipFile() {
    if (stream_) gzclose(stream_);
}

bool GzipFile::IsGzip(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[2];
    return file && ReadAt(file, 0, magic, sizeof magic) && HasGzipMagic(magic);
}

bool GzipFile::Compress(const fs::path& sourcePath, fs::path& gzPath, Progress* progress) {
    if (sourcePath.empty()) return false;
    fs::path target = sourcePath;
    target += ".gz";
    // The source is opened first, so that a missing source leaves no gzip file behind.
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source) return false;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kTransferSize]);
    if (!buffer) return false;
    const int descriptor = CreateGzipDescriptor(target);
    if (descriptor < 0) return false;
    stream_ = gzdopen(descriptor, "w");
    if (!stream_) {
        CloseGzipDescriptor(descriptor);
        std::error_code ignored;
        fs::remove(target, ignored);
        return false;
    }

    bool ok = true;
    std::error_code sizeError;
    const uint64_t sourceSize = fs::file_size(sourcePath, sizeError);
    if (!sizeError) AddToTotal(progress, sourceSize);
    uint64_t unreported = 0, compressed = 0;
    for (std::size_t block = 1;; ++block) {
        source.read(buffer.get(), kTransferSize);
        const auto count = static_cast<unsigned>(source.gcount());
        if (count == 0) break;
        if (gzwrite(stream_, buffer.get(), count) != static_cast<int>(count)) {
            ok = false;
            break;
        }
        unreported += count;
        if (block % kBlocksPerProgressStep == 0) {
            Advance(progress, unreported);
            compressed += unreported;
            unreported = 0;
        }
    }
    // The rest, also when the file grew or shrank meanwhile: the phase must come out whole.
    if (!sizeError && sourceSize > compressed) Advance(progress, sourceSize - compressed);
    if (source.bad()) ok = false;
    // Closing writes the last deflate block and the trailer; it can fail as well.
    if (gzclose(stream_) != Z_OK) ok = false;
    stream_ = nullptr;
    if (!ok) {
        std::error_code ignored;
        fs::remove(target, ignored);
        return false;
    }
    gzPath = target;
    return true;
}

bool GzipFile::InflateInPlace(const fs::path& path, Progress* progress, std::error_code* replaceError) {
    if (path.empty()) return false;
    uint32_t size = 0;
    if (UncompressedSize(path, size) != 0) return false;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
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
    // zlib takes its input length as a 32-bit count.
    if (*fileSize > std::numeric_limits<uInt>::max()) return 1;
    std::optional<std::vector<unsigned char>> bytes;
    try {
        bytes = ReadExactly(path, *fileSize);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (!bytes || bytes->size() < 2 || !HasGzipMagic(bytes->data())) return 1;
    const auto header = GzipHeaderLength(*bytes);
    if (!header) return 1;

    // Only the file's own bytes are inflated: a stream cut short must not be completed by
    // anything after it.
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return 1;
    stream.next_in = bytes->data() + *header;
    stream.avail_in = static_cast<uInt>(bytes->size() - *header);
    // In steps, so that a large archive reports as it goes.
    stream.next_out = buffer;
    int result = Z_OK;
    uint32_t left = length;
    do {
        const uInt step = std::min<uInt>(left, kInflateStep);
        stream.avail_out = step;
        result = inflate(&stream, Z_NO_FLUSH);
        const uInt made = step - stream.avail_out;
        left -= made;
        Advance(progress, made);
        // A full buffer without the stream's end, or no way on (Z_BUF_ERROR), ends the loop too.
    } while (result == Z_OK && left > 0);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return 1;
    length = static_cast<uint32_t>(produced);
    return 0;
}

}  // namespace tw
