#pragma once
// gzip files held whole in memory: compressing a finished archive into a gzip file before it is
// staged for the media, and recognising a gzip file and inflating it in place before an archive is
// loaded. The deflate data is made and read in one call each (engine/RawDeflate.h); the gzip header, the
// CRC-32 and ISIZE around it are the program's own.
//
// The reader parses the gzip header itself and inflates the raw deflate data after it; the
// deflate stream must end within the file's bytes. It relies on the trailer's ISIZE only
// to size its output buffer: a file whose ISIZE is larger than its content inflates to the real
// content, one whose ISIZE is smaller fails. The trailer's CRC-32 is not checked.

#include <cstdint>
#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

class Progress;

class GzipFile {
public:
    // True when the file's first two bytes are 0x1F 0x8B; false for a shorter file or one that
    // cannot be opened.
    static bool IsGzip(const fs::path& path);

    // Compresses `sourcePath` into `sourcePath` + ".gz" (the header zlib's gzip writer gives: no
    // flags, time 0, no extra flags, the system's operating system byte; compression level 6),
    // created or truncated with owner read and write permission, and returns that path in `gzPath`.
    // False, with `gzPath` unchanged, no gzip file left behind and the system's reason as the
    // thread's last error, for an empty source path, a source that cannot be read (or is larger
    // than 4 GiB), no memory for it, a gzip file that cannot be created, or any write error on the
    // way (a short write included). The source is compressed in pieces on up to two threads of
    // its own, joined into one deflate stream; its size is added to the total of `progress` and
    // advanced as each piece is done. Safe to call from several threads at once.
    static bool Compress(const fs::path& sourcePath, fs::path& gzPath, Progress* progress = nullptr);

    // Replaces the gzip file at `path` by its inflated content. The inflated bytes go to a
    // temporary file beside it that takes its place only when complete (see ReplaceWorkFile),
    // keeping its permissions. False, with the file exactly as it was, when the file cannot be sized (see
    // UncompressedSize) or inflated (see Inflate) or the replacement cannot be written; only in
    // the last case (a full disk, a write error, no memory for the content) is `replaceError` set,
    // to the system's reason. The inflated size is added to the total of `progress` twice: once
    // advanced as it is produced, once piece by piece as it is written.
    static bool InflateInPlace(const fs::path& path, Progress* progress = nullptr,
                               std::error_code* replaceError = nullptr);

    // The trailer's ISIZE in `size`: 0, or 1 for a file that cannot be read, is empty or too short
    // to hold a header and a trailer, does not start with the gzip magic, or announces more than
    // its deflate data could hold.
    static int UncompressedSize(const fs::path& path, uint32_t& size);

    // Inflates the gzip file into `buffer` of capacity `length` and sets `length` to the number of
    // bytes produced: 0, or 1 when the file cannot be opened or read, its header is not valid, or
    // the deflate stream does not end within the file and the buffer. An empty file gives 0 with `length`
    // unchanged. The file's size is added to the total of `progress` and advanced as it is read;
    // the bytes produced are advanced too, for the caller to have counted in the total.
    static int Inflate(const fs::path& path, unsigned char* buffer, uint32_t& length, Progress* progress = nullptr);
};

}  // namespace tw
