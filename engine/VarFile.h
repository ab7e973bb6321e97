#pragma once
// One variable file of the robot software (FVAR, GVAR or RVAR) and the change lists that
// packages carry for it.
//
// A variable file is a 4-byte tag, `count` signed 32-bit little-endian variables and a trailing
// byte. FVAR is stored as that plain image; GVAR and RVAR are stored scrambled (VarKeystream,
// seeded with the image's length) and followed by a check byte that makes the XOR of the whole
// file 0. A change list is a 12-byte header ("FCFG", "GCFG" or "RCFG", a 16-bit record count and
// six bytes not read) followed by 12-byte records: variable index (16 bits), operation (16 bits),
// operand (signed 32 bits) and four bytes not read.
//
// Everything read from a file is untrusted: nothing is allocated beyond what the file really
// holds. Only a file that does not exist is taken as absent: one that is there but cannot be
// read (a folder, a pipe, no permission) is an error, and only regular files are ever opened.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

// One record of a change list.
struct VarChange {
    static constexpr uint16_t kSet = 1;
    static constexpr uint16_t kAnd = 5;
    static constexpr uint16_t kOr = 6;

    uint16_t index = 0;
    uint16_t operation = 0;  // kSet, kAnd or kOr; any other value does nothing
    int32_t operand = 0;
    bool operator==(const VarChange&) const = default;
};

class VarFile {
public:
    static constexpr int kCapacity = 128;
    // Result codes.
    static constexpr int kFailed = -1;       // a file that is there but cannot be read (see error())
    static constexpr int kCheckFailed = -2;  // a variable file that fails its check
    static constexpr int kCannotCreate = -10;  // see error()
    static constexpr int kRejected = -20;    // missing; a change list with a foreign tag or too short

    // All variables zero, trailing byte 0, no path, no changes. `count` (64, 128 or 32 for the
    // three files) is kept within 0..kCapacity.
    explicit VarFile(int count);

    // Reads a plain file: the tag must be one of "FVAR", "GVAR", "RVAR"; the variables and the
    // trailing byte are taken from what follows, bytes past the end of the file counting as 0 (a
    // file short only by its trailing byte keeps every variable). Bytes after the trailing byte
    // are ignored. 0; kRejected when the file does not exist; kFailed when it is there but cannot
    // be read; kCheckFailed when its tag is another or the file is too short for one (the caller
    // shows "Load2 Error"). After a failure the variables and the trailing byte are unchanged.
    // The path is remembered either way.
    int LoadPlain(const fs::path& path);

    // Reads a scrambled file of any length L: the XOR of all L bytes must be 0, then the first
    // L - 1 bytes are unscrambled with seed L - 1 and the variables and the trailing byte taken
    // from them, bytes past the end counting as 0. The tag is not examined. A file that does not
    // exist loads as all zero with result 0. A file that is there but cannot be read gives
    // kFailed; a failed check gives
    // kCheckFailed (the caller shows "Load2 Error"); the object is unchanged in both cases. The
    // path is remembered either way.
    int LoadScrambled(const fs::path& path);

    // Reads a change list tagged "FCFG", "GCFG" or "RCFG" (any of them, whatever the file being
    // changed): 0; kRejected when the file does not exist, has another tag, or holds fewer
    // records than its header counts (the last one's unread bytes included); kFailed when it is
    // there but cannot be read. The changes are unchanged after a failure. Does not touch the
    // path.
    int LoadChanges(const fs::path& path);

    // Applies the changes in file order. With game mode 2 a record for variable 1 acts on
    // variable 5, with game mode 3 on variable 9; AND and OR combine with the variable acted on.
    // Records for a variable at or past `count` are skipped. Returns 0.
    int ApplyChanges(int gameMode);

    // Writes the image of `tag` (its first four bytes, padded with zero bytes), the variables and
    // the trailing byte to the remembered path, plain or scrambled with its check byte, creating
    // or truncating the file. 0, or kCannotCreate when no path was given or the file cannot be
    // written.
    int Save(std::string_view tag, bool scrambled);

    // Why the last load or save that gave kFailed or kCannotCreate failed: the system's error.
    const std::error_code& error() const { return error_; }

    int count() const { return count_; }
    std::span<const int32_t> values() const { return {values_.data(), static_cast<size_t>(count_)}; }
    // Variable `index`; 0 for an index outside 0..count - 1.
    int32_t value(int index) const;
    // Sets variable `index`; an index outside 0..count - 1 is ignored.
    void SetValue(int index, int32_t value);
    uint8_t trailingByte() const { return trailingByte_; }
    const fs::path& path() const { return path_; }
    const std::vector<VarChange>& changes() const { return changes_; }

    // Size of the plain image: tag, variables, trailing byte.
    size_t ImageSize() const { return 5 + 4 * static_cast<size_t>(count_); }

private:
    int count_;
    std::array<int32_t, kCapacity> values_{};
    uint8_t trailingByte_ = 0;
    fs::path path_;
    std::vector<VarChange> changes_;
    std::error_code error_;
};

}  // namespace tw
