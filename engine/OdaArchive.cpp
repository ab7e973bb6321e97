/*
 * Loads an ODA archive from disk into members that share one data buffer, and edits members' names
 * and entries. Load first turns a gzip file into a plain archive in place, then LoadPlain checks
 * the header and directory against the file's length before it reads all member data into one
 * buffer. Replacing or appending a member copies its span and the shared pointer to its buffer,
 * not its bytes.
 */
#include "engine/OdaArchive.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

#include "engine/FileError.h"
#include "engine/GzipFile.h"
#include "engine/LittleEndian.h"
#include "platform/Progress.h"

namespace tw {
namespace {

// gcount is the number of bytes the read actually delivered, so a file that ends early gives
// false.
bool ReadExactly(std::ifstream& file, unsigned char* bytes, uint64_t length) {
    file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(length));
    return file.gcount() == static_cast<std::streamsize>(length);
}

}  // namespace

int OdaArchive::Load(const fs::path& path, Progress* progress) {
    members_.clear();
    // Only a regular file is opened: a pipe would block.
    std::error_code error;
    if (CheckReadable(path, error) != FileReadability::Readable) return kCannotOpen;
    // A gzip file that does not inflate still starts with the gzip magic, not an archive's.
    inflateError_.clear();
    // Load clears inflateError_ beforehand so an earlier Load's error does not leak through. After
    // a failed inflate, a set error means the plain content could not be written (kCannotInflate);
    // an empty one means the gzip data itself was bad (kNotAnArchive).
    if (GzipFile::IsGzip(path) && !GzipFile::InflateInPlace(path, progress, &inflateError_))
        return inflateError_ ? kCannotInflate : kNotAnArchive;
    int result;
    try {
        result = LoadPlain(path, progress);
    } catch (const std::bad_alloc&) {
        result = kOutOfMemory;
    }
    // A failure part way through LoadPlain, for example bad_alloc while members_ grows, would
    // otherwise leave some members behind.
    if (result != 0) members_.clear();
    return result;
}

int OdaArchive::LoadPlain(const fs::path& path, Progress* progress) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const uint64_t fileSize = fs::file_size(path, error);
    if (!file || error) return kCannotOpen;

    unsigned char header[oda::kHeaderSize];
    if (!ReadExactly(file, header, sizeof header)) return kNotAnArchive;
    if (std::memcmp(header, oda::kMagic, sizeof oda::kMagic) != 0) return kNotAnArchive;

    // Every count and size below is checked against the file's length before anything is
    // allocated for it.
    const uint32_t count = ReadLe32(header + oda::kHeaderCount);
    const uint64_t dataStart = oda::DataStart(count);
    // For example, 2 members need 64 + 2 × 144 = 352 bytes; a shorter file is refused before the
    // directory buffer is allocated.
    if (dataStart > fileSize) return kNotAnArchive;
    std::vector<unsigned char> directory(oda::kEntrySize * count);
    if (!ReadExactly(file, directory.data(), directory.size())) return kNotAnArchive;

    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = directory.data() + oda::kEntrySize * i;
        // The offsets are never used: each member's data follow the one before it.
        total += ReadLe32(entry + oda::kEntryDataSize);
    }
    // The sum is 64-bit, so even 2^32 sizes of up to 2^32 − 1 cannot wrap. The subtraction cannot
    // underflow, because dataStart ≤ fileSize has already been checked.
    if (total > fileSize - dataStart) return kNotAnArchive;

    // The buffer is left uninitialised because the reads below fill every byte of it.
    std::shared_ptr<unsigned char[]> storage = std::make_shared_for_overwrite<unsigned char[]>(total);
    AddToTotal(progress, total);
    for (uint64_t done = 0; done < total;) {
        // For example, 2.5 MiB of data goes in reads of 1 MiB, 1 MiB and 0.5 MiB, each advancing
        // the progress.
        const uint64_t piece = std::min(total - done, oda::kProgressPiece);
        if (!ReadExactly(file, storage.get() + done, piece)) return kNotAnArchive;
        done += piece;
        Advance(progress, piece);
    }

    members_.resize(count);
    std::size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = directory.data() + oda::kEntrySize * i;
        Member& member = members_[i];
        member.info = ReadLe32(entry + oda::kEntryInfo);
        std::memcpy(member.name.data(), entry + oda::kEntryName, oda::kNameFieldSize);
        const uint32_t size = ReadLe32(entry + oda::kEntryDataSize);
        // `at` is the running total of the earlier members' sizes, so each span starts right after
        // the previous one's data, within the total that has been read.
        member.data = {storage.get() + at, size};
        member.storage = storage;
        at += size;
    }
    return 0;
}

std::string_view OdaArchive::MemberName(std::size_t i) const {
    const auto& field = members_[i].name;
    // When the field holds no NUL, find returns its end and the view spans all 128 bytes.
    return {field.data(), static_cast<std::size_t>(std::find(field.begin(), field.end(), '\0') - field.begin())};
}

bool OdaArchive::SetMemberName(std::size_t i, std::string_view name) {
    if (name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) return false;
    auto& field = members_[i].name;
    // Zero-filling first clears the old name's tail, so shorter names leave no leftover bytes
    // after their NUL.
    field.fill('\0');
    std::copy(name.begin(), name.end(), field.begin());
    return true;
}

void OdaArchive::ReplaceMember(std::size_t i, const OdaArchive& source, std::size_t j) {
    members_[i] = source.members_[j];
}

void OdaArchive::AppendMember(const OdaArchive& source, std::size_t j) {
    // Copied first: `source` may be this archive, whose members move when the list grows.
    Member member = source.members_[j];
    members_.push_back(std::move(member));
}

}  // namespace tw
