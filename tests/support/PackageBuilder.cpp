/*
 * Assembles package bytes from a 712-byte header image, which the setters patch in place, and a
 * list of member specs. Nothing is laid out until Bytes(), which stamps the member count and
 * writes one directory entry per member, then all member data in the same order. Setters return
 * the builder so calls chain, and they may come in any order.
 */
#include "support/PackageBuilder.h"

#include <algorithm>

#include "support/TempDir.h"

namespace tw::test {
namespace {

constexpr std::size_t kHeaderSize = 712;
constexpr std::size_t kTextSize = 128;

void Append32(std::string& out, std::uint32_t value) {
    // Little-endian, so 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// `text` in a field of 128 bytes, NUL-padded.
std::string TextField(std::string_view text) {
    // Keeps at most 128 bytes and pads with NULs, so "abc" becomes those three bytes plus 125
    // NULs, and the field is always exactly 128 bytes.
    std::string field(text.substr(0, kTextSize));
    field.resize(kTextSize, '\0');
    return field;
}

}  // namespace

PackageBuilder::PackageBuilder() : header_(kHeaderSize, '\0') {
    Magic("CDAT");
    RegionWord(1);
    CustomVersion(1);
}

PackageBuilder& PackageBuilder::Magic(std::string_view fourBytes) { return HeaderBytes(0, fourBytes.substr(0, 4)); }
PackageBuilder& PackageBuilder::RegionWord(std::uint16_t value) { return Put16(6, value); }
PackageBuilder& PackageBuilder::CustomVersion(std::int16_t value) { return Put16(8, static_cast<std::uint16_t>(value)); }
PackageBuilder& PackageBuilder::CustomVersion2(std::int16_t value) {
    return Put16(12, static_cast<std::uint16_t>(value));
}
// The text fields are consecutive 128-byte slots at 22, 150, 278, 406 and 534; the last ends at
// 662, where the 16-bit fields begin.
PackageBuilder& PackageBuilder::TypeKeyword(std::string_view keyword) { return PutText(22, keyword); }
PackageBuilder& PackageBuilder::TypeLabels(std::string_view lang2, std::string_view other) {
    PutText(150, lang2);
    return PutText(278, other);
}
PackageBuilder& PackageBuilder::Names(std::string_view lang2, std::string_view other) {
    PutText(406, lang2);
    return PutText(534, other);
}
PackageBuilder& PackageBuilder::SpLevel(std::uint16_t value) { return Put16(662, value); }
PackageBuilder& PackageBuilder::CustomUnits(std::int16_t value) { return Put16(664, static_cast<std::uint16_t>(value)); }
PackageBuilder& PackageBuilder::FpUnits(std::int16_t value) { return Put16(666, static_cast<std::uint16_t>(value)); }
PackageBuilder& PackageBuilder::RvarSkipFlag(std::uint16_t value) { return Put16(668, value); }

PackageBuilder& PackageBuilder::HeaderBytes(std::size_t offset, std::string_view bytes) {
    // Offsets at or past the header's end are ignored; otherwise the bytes overwrite the header
    // from `offset`.
    if (offset < kHeaderSize) header_.replace(offset, std::min(bytes.size(), kHeaderSize - offset), bytes, 0);
    return *this;
}

PackageBuilder& PackageBuilder::MemberCount(std::int32_t count) {
    memberCount_ = count;
    return *this;
}

PackageBuilder& PackageBuilder::Member(std::int32_t action, std::string_view name, std::string_view data) {
    return Member(PackageMemberSpec{action, std::string(name), std::string(data), std::nullopt});
}

PackageBuilder& PackageBuilder::Member(PackageMemberSpec member) {
    members_.push_back(std::move(member));
    return *this;
}

std::string PackageBuilder::Bytes() const {
    // Works on a copy, so the stored header stays untouched and repeated calls give the same
    // bytes.
    std::string header = header_;
    std::string count;
    // An explicit MemberCount wins over the real number of members, so a test can write a count
    // that lies.
    Append32(count, static_cast<std::uint32_t>(memberCount_.value_or(static_cast<std::int32_t>(members_.size()))));
    header.replace(16, 4, count);

    std::string out = header;
    for (const auto& member : members_) {
        // Each directory entry is 4 + 128 + 4 + 4 + 4 = 144 bytes, so with two members the data
        // starts at 712 + 288 = 1000.
        Append32(out, static_cast<std::uint32_t>(member.action));
        out += TextField(member.name);
        Append32(out, 0);
        // declaredSize changes only this number; the loop below still writes the data in full.
        Append32(out, member.declaredSize.value_or(static_cast<std::uint32_t>(member.data.size())));
        Append32(out, 0);
    }
    for (const auto& member : members_) out += member.data;
    return out;
}

void PackageBuilder::WriteTo(const fs::path& path) const { WriteFile(path, Bytes()); }

PackageBuilder& PackageBuilder::Put16(std::size_t offset, std::uint16_t value) {
    header_[offset] = static_cast<char>(value & 0xFF);
    header_[offset + 1] = static_cast<char>(value >> 8);
    return *this;
}

PackageBuilder& PackageBuilder::PutText(std::size_t offset, std::string_view text) {
    return HeaderBytes(offset, TextField(text));
}

}  // namespace tw::test
