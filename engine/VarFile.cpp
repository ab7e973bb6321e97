/*
 * Loads and saves one variable file and reads its change lists. LoadPlain and LoadScrambled fill
 * values_ and trailingByte_ from a fixed-size image, padding short files with zeros. LoadChanges
 * parses a change list into changes_, which ApplyChanges then folds into the values. Save rebuilds
 * the image from the current values and writes it to the path remembered by a load, so a load must
 * come first. Every failure from the system records its code in error_.
 */
#include "engine/VarFile.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/FileError.h"
#include "engine/VarKeystream.h"

namespace tw {
namespace {

constexpr size_t kTagSize = 4;
constexpr size_t kChangeHeaderSize = 12;
constexpr size_t kChangeRecordSize = 12;

constexpr std::string_view kVarTags[] = {"FVAR", "GVAR", "RVAR"};
constexpr std::string_view kChangeTags[] = {"FCFG", "GCFG", "RCFG"};

uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// The value is assembled unsigned and then cast, so four 0xFF bytes read as -1 without shifting
// into a sign bit.
int32_t ReadI32(const uint8_t* bytes) {
    uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

void WriteI32(uint8_t* bytes, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Compares exactly the four tag bytes, so the file needs no NUL after the tag.
template <size_t N>
bool IsOneOf(const uint8_t* tag, const std::string_view (&tags)[N]) {
    std::string_view found(reinterpret_cast<const char*>(tag), kTagSize);
    return std::find(std::begin(tags), std::end(tags), found) != std::end(tags);
}

// Opens a regular file for reading: 0; VarFile::kRejected when it does not exist;
// VarFile::kFailed, with `error` set, when it is there but cannot be read.
int OpenForReading(const fs::path& path, std::ifstream& file, std::error_code& error) {
    switch (CheckReadable(path, error)) {
        case FileReadability::Absent: return VarFile::kRejected;
        case FileReadability::Unreadable: return VarFile::kFailed;
        case FileReadability::Readable: break;
    }
    file.open(path, std::ios::binary);
    if (!file.is_open()) {
        error = LastFileError();
        return VarFile::kFailed;
    }
    return 0;
}

// Reads up to `size` bytes; the number actually read.
size_t ReadUpTo(std::ifstream& file, uint8_t* buffer, size_t size) {
    // A short read sets eof and fail but not bad. Callers use the count returned and check bad()
    // on their own, so a short file is not an I/O error.
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<size_t>(file.gcount());
}

}  // namespace

VarFile::VarFile(int count) : count_(std::clamp(count, 0, kCapacity)) {}

int32_t VarFile::value(int index) const { return index >= 0 && index < count_ ? values_[index] : 0; }

void VarFile::SetValue(int index, int32_t value) {
    if (index >= 0 && index < count_) values_[index] = value;
}

int VarFile::LoadPlain(const fs::path& path) {
    path_ = path;
    std::ifstream file;
    if (int opened = OpenForReading(path, file, error_); opened != 0) return opened;
    // What the file does not hold counts as 0: a missing trailing byte is no reason to lose the
    // variables before it.
    std::vector<uint8_t> image(ImageSize(), 0);
    const size_t got = ReadUpTo(file, image.data(), image.size());
    if (file.bad()) {
        error_ = LastFileError();
        return kFailed;
    }
    // A file under 4 bytes has no tag to check. The values are written only after this point, so a
    // rejected file leaves the object unchanged.
    if (got < kTagSize || !IsOneOf(image.data(), kVarTags)) return kCheckFailed;
    for (int i = 0; i < count_; ++i) values_[i] = ReadI32(&image[kTagSize + 4 * static_cast<size_t>(i)]);
    // The trailing byte is the image's last byte; for count 64 the image is 261 bytes and this is
    // byte 260.
    trailingByte_ = image.back();
    return 0;
}

int VarFile::LoadScrambled(const fs::path& path) {
    path_ = path;
    std::ifstream file;
    const int opened = OpenForReading(path, file, error_);
    // A missing scrambled file resets the object to all zero and reports success.
    if (opened == kRejected) {
        values_.fill(0);
        trailingByte_ = 0;
        return 0;
    }
    if (opened != 0) return opened;

    // Only the image's bytes are kept; the rest of the file is read for the check alone, so a file
    // of any length needs no more memory than a well-formed one.
    std::vector<uint8_t> image(ImageSize(), 0);
    uint8_t check = 0;
    uint64_t length = 0;
    std::array<uint8_t, 4096> chunk;
    for (;;) {
        size_t got = ReadUpTo(file, chunk.data(), chunk.size());
        for (size_t i = 0; i < got; ++i, ++length) {
            // The XOR runs over every byte, the check byte included; a well-formed file gives 0.
            check ^= chunk[i];
            if (length < image.size()) image[length] = chunk[i];
        }
        if (got < chunk.size()) break;
    }
    if (file.bad()) {
        error_ = LastFileError();
        return kFailed;
    }
    if (check != 0) return kCheckFailed;

    // The block is the file less its check byte; image bytes past its end stay 0.
    uint64_t block = length == 0 ? 0 : length - 1;
    // For example, a 130-byte file with count 32 has ImageSize 133 and block 129. Its check byte
    // landed at image[129], so bytes 129 to 132 are cleared, and bytes 0 to 128 are unscrambled
    // with seed 129.
    size_t inBlock = static_cast<size_t>(std::min<uint64_t>(block, image.size()));
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(inBlock), image.end(), 0);
    ScrambleVarBlock(std::span(image.data(), inBlock), block);

    for (int i = 0; i < count_; ++i) values_[i] = ReadI32(&image[kTagSize + 4 * static_cast<size_t>(i)]);
    trailingByte_ = image.back();
    return 0;
}

int VarFile::LoadChanges(const fs::path& path) {
    std::ifstream file;
    if (int opened = OpenForReading(path, file, error_); opened != 0) return opened;
    uint8_t header[kChangeHeaderSize];
    const size_t gotHeader = ReadUpTo(file, header, sizeof header);
    // At most 65535 records: the buffer is bounded whatever the header says.
    const size_t records = gotHeader == sizeof header ? ReadU16(header + 4) : 0;
    std::vector<uint8_t> body(records * kChangeRecordSize);
    const size_t gotBody = ReadUpTo(file, body.data(), body.size());
    if (file.bad()) {
        error_ = LastFileError();
        return kFailed;
    }
    // A header under 12 bytes, or a count larger than the records present, is rejected; bytes
    // after the counted records are ignored.
    if (gotHeader != sizeof header || !IsOneOf(header, kChangeTags) || gotBody != body.size()) return kRejected;

    std::vector<VarChange> changes;
    changes.reserve(records);
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* record = &body[i * kChangeRecordSize];
        changes.push_back({ReadU16(record), ReadU16(record + 2), ReadI32(record + 4)});
    }
    changes_ = std::move(changes);
    return 0;
}

int VarFile::ApplyChanges(int gameMode) {
    for (const VarChange& change : changes_) {
        int target = change.index;
        // Only index 1 is redirected, and this happens before the count bound. With count 8, a
        // game-mode 3 record for variable 1 becomes 9 and is skipped.
        if (target == 1 && gameMode == 2) target = 5;
        if (target == 1 && gameMode == 3) target = 9;
        if (target >= count_) continue;
        int32_t& variable = values_[target];
        switch (change.operation) {
            case VarChange::kSet: variable = change.operand; break;
            case VarChange::kAnd: variable &= change.operand; break;
            case VarChange::kOr: variable |= change.operand; break;
            default: break;
        }
    }
    return 0;
}

int VarFile::Save(std::string_view tag, bool scrambled) {
    if (path_.empty()) {
        error_ = std::make_error_code(std::errc::invalid_argument);
        return kCannotCreate;
    }
    std::vector<uint8_t> image(ImageSize(), 0);
    // A tag shorter than four bytes leaves zeros; a longer one is cut to four.
    std::copy_n(tag.begin(), std::min(tag.size(), kTagSize), image.begin());
    for (int i = 0; i < count_; ++i) WriteI32(&image[kTagSize + 4 * static_cast<size_t>(i)], values_[i]);
    image.back() = trailingByte_;
    if (scrambled) {
        // The seed is the image length and the check byte comes after it, which mirrors
        // LoadScrambled's seed of the file length minus one.
        ScrambleVarBlock(image, image.size());
        uint8_t check = 0;
        for (uint8_t byte : image) check ^= byte;
        image.push_back(check);
    }

    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        error_ = LastFileError();
        return kCannotCreate;
    }
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    file.close();
    // close() flushes, so checking fail() after it catches errors from both the write and the
    // flush.
    if (file.fail()) {
        error_ = LastFileError();
        return kCannotCreate;
    }
    return 0;
}

}  // namespace tw
