// inspect: variable files (FVAR, GVAR, RVAR; plain or scrambled) and change lists.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/InspectParts.h"
#include "engine/LittleEndian.h"
#include "engine/VarChangeList.h"
#include "engine/VarKeystream.h"
#include "platform/Strings.h"

namespace tw::cli {
namespace {

// Views the same bytes as unsigned so that ReadLe16 and ReadLe32 can read fields straight out of
// the file data, with no copy.
const unsigned char* Bytes(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// The number of variables a file of `tag` holds; nothing for another tag.
std::optional<int> VariableCount(std::string_view tag) {
    if (tag == "FVAR") return 64;
    if (tag == "GVAR") return 128;
    if (tag == "RVAR") return 32;
    return std::nullopt;
}

// A plain image is 5 bytes beside the 4 per variable. For example, FVAR with 64 variables gives
// 261 bytes and GVAR with 128 gives 517; a scrambled file adds one check byte to these.
std::size_t ImageSize(int count) { return 5 + 4 * static_cast<std::size_t>(count); }

struct VariableForm {
    std::string tag;
    int count;
    bool scrambled;
};

// The plain form is tried first: a known tag and exactly the image size. Anything else must pass
// the scrambled test below, or it is not a variable file.
std::optional<VariableForm> FormOf(std::string_view bytes) {
    if (bytes.size() < 4) return std::nullopt;
    if (auto count = VariableCount(bytes.substr(0, 4)); count && bytes.size() == ImageSize(*count))
        return VariableForm{std::string(bytes.substr(0, 4)), *count, false};
    // Scrambled: the check byte makes the XOR of the whole file 0, and the tag shows once the
    // block is unscrambled with its length.
    unsigned char check = 0;
    // XOR of every byte, the check byte included. A scrambled file's bytes XOR to 0, so any other
    // result rules the file out before any unscrambling.
    for (char c : bytes) check ^= static_cast<unsigned char>(c);
    if (check != 0) return std::nullopt;
    std::string tag(bytes.substr(0, 4));
    // Only a copy of the first four bytes is unscrambled. The length passed is the file size less
    // the check byte, which is also the image size the tag must match below.
    ScrambleVarBlock(std::span(reinterpret_cast<uint8_t*>(tag.data()), tag.size()), bytes.size() - 1);
    // A scrambled file must be its image size plus the check byte. For example, an RVAR with 32
    // variables is 133 + 1 = 134 bytes.
    if (auto count = VariableCount(tag); count && bytes.size() == ImageSize(*count) + 1)
        return VariableForm{tag, *count, true};
    return std::nullopt;
}

// The value goes through uint32_t so that negative values print as their 32-bit pattern, for
// example -1 as 0xFFFFFFFF.
std::string Hex32(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(value));
    return text;
}

}  // namespace

// The file is recognised by its size alone once the tag matches. The 16-bit count at offset 4 must
// give header plus records exactly, so a count of 3 needs 12 + 36 = 48 bytes.
bool IsChangeList(std::string_view bytes) {
    if (bytes.size() < kChangeHeaderSize) return false;
    std::string_view tag = bytes.substr(0, 4);
    if (std::find(std::begin(kChangeListTags), std::end(kChangeListTags), tag) == std::end(kChangeListTags)) return false;
    return bytes.size() == kChangeHeaderSize + kChangeRecordSize * ReadLe16(Bytes(bytes) + 4);
}

std::vector<VarChange> ChangeRecords(std::string_view bytes) {
    std::vector<VarChange> changes;
    // Each 12-byte record yields two 16-bit words, at offsets 0 and 2, and a 32-bit value at
    // offset 4, taken in VarChange's member order. Bytes 8 to 11 of a record are not read, and a
    // short tail that cannot hold a whole record is skipped.
    for (std::size_t at = kChangeHeaderSize; at + kChangeRecordSize <= bytes.size(); at += kChangeRecordSize) {
        const unsigned char* record = Bytes(bytes) + at;
        changes.push_back({ReadLe16(record), ReadLe16(record + 2), static_cast<int32_t>(ReadLe32(record + 4))});
    }
    return changes;
}

void PrintChanges(const std::vector<VarChange>& changes, std::ostream& out, std::string_view indent) {
    for (const VarChange& change : changes) {
        out << indent;
        // A set prints its operand in decimal, while and/or print it in hex since they combine
        // bits. Any other operation code is printed behind a '#'.
        switch (change.operation) {
            case VarChange::kSet: out << "set " << change.index << ' ' << change.operand << '\n'; break;
            case VarChange::kAnd: out << "and " << change.index << ' ' << Hex32(change.operand) << '\n'; break;
            case VarChange::kOr: out << "or " << change.index << ' ' << Hex32(change.operand) << '\n'; break;
            default:
                out << "# operation " << change.operation << " (changes nothing) on variable " << change.index
                    << ", operand " << change.operand << '\n';
        }
    }
}

void PrintChangeListFile(std::string_view bytes, std::ostream& out) {
    auto changes = ChangeRecords(bytes);
    // One record is "record"; zero or several are "records".
    out << "# change list " << bytes.substr(0, 4) << ": " << changes.size() << (changes.size() == 1 ? " record\n" : " records\n");
    PrintChanges(changes, out, "");
}

bool IsVariableFile(std::string_view bytes) { return FormOf(bytes).has_value(); }

bool PrintVariableFile(const fs::path& path, std::string_view bytes, std::ostream& out, std::string& error) {
    // Requires bytes that IsVariableFile accepts, since the optional is dereferenced unchecked.
    // The form decides only the loader and the count; the values themselves are loaded again from
    // `path`.
    VariableForm form = *FormOf(bytes);
    VarFile file(form.count);
    const int loaded = form.scrambled ? file.LoadScrambled(path) : file.LoadPlain(path);
    // A failed check prints the program's own load message to the error stream. It is still
    // reported as a failure through the branch below.
    if (loaded == VarFile::kCheckFailed) {
        // What the program itself says of such a file.
        std::cerr << texts::kTitle << ": " << texts::kLoad2Error << '\n';
    }
    // Every nonzero load result, kCheckFailed included, ends here with no output to `out`.
    if (loaded != 0) {
        error = "the variable file cannot be read";
        return false;
    }
    out << "# " << form.tag << ", " << (form.scrambled ? "scrambled" : "plain") << ": " << form.count
        << " variables, trailing byte " << static_cast<int>(file.trailingByte()) << '\n';
    out << "# the variables that are not 0:\n";
    // Only variables other than 0 are listed, each in decimal and in hex, keyed by its index.
    for (int i = 0; i < form.count; ++i) {
        if (file.value(i) != 0) out << i << " = " << file.value(i) << "  # " << Hex32(file.value(i)) << '\n';
    }
    return true;
}

}  // namespace tw::cli
