/*
 * Builds a whole package image in memory, then hands it to an atomic file write. FormatPackage
 * first checks every header text, member name, the member count and each member's size against the
 * format's limits, and returns nothing before laying out any byte. It then zero-fills the header
 * and directory, writes each field at its PackageLayout offset and appends the member data in
 * directory order. WritePackageFile gives separate result codes for a refused image and a failed
 * write.
 */
#include "engine/PackageWriter.h"

#include <limits>
#include <optional>

#include "engine/CustomDataPackage.h"
#include "engine/LittleEndian.h"
#include "engine/PackageDirectory.h"
#include "engine/PackageLayout.h"
#include "platform/AtomicFile.h"

namespace tw {
namespace {

using namespace package_layout;

// A writable byte pointer into `bytes` for the little-endian writers; the offset must lie within
// the string's current size.
unsigned char* At(std::string& bytes, std::size_t offset) { return reinterpret_cast<unsigned char*>(bytes.data() + offset); }

bool HeaderFits(const PackageHeaderFields& header) {
    for (const std::string* text : {&header.typeKeyword, &header.typeLabelLang2, &header.typeLabelOther,
                                    &header.nameLang2, &header.nameOther}) {
        if (!FitsPackageText(*text)) return false;
    }
    return true;
}

std::optional<std::string> FormatPackage(const PackageHeaderFields& header,
                                         const std::vector<PackageMemberContent>& members) {
    // The count field is written as unsigned 32 bits, but counts above the signed 32-bit maximum
    // are refused.
    if (!HeaderFits(header) || members.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    std::size_t total = kPackageHeaderSize + kPackageEntrySize * members.size();
    for (const auto& member : members) {
        if (!FitsPackageText(member.name) || !IsMemberPath(member.name) ||
            member.data.size() > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        total += member.data.size();
    }

    // The zero fill gives every text field its terminating NUL and padding, because
    // FitsPackageText leaves at least one free byte in each 128-byte field. The reserve keeps the
    // string from growing again while member data is appended.
    std::string bytes(kPackageHeaderSize + kPackageEntrySize * members.size(), '\0');
    bytes.reserve(total);
    bytes.replace(0, kMagic.size(), kMagic);
    WriteLe16(At(bytes, kRegionWordOffset), header.regionWord);
    WriteLe16(At(bytes, kCustomVersionOffset), static_cast<uint16_t>(header.customVersion));
    WriteLe16(At(bytes, kCustomVersion2Offset), static_cast<uint16_t>(header.customVersion2));
    WriteLe32(At(bytes, kMemberCountOffset), static_cast<uint32_t>(members.size()));
    bytes.replace(kTypeKeywordOffset, header.typeKeyword.size(), header.typeKeyword);
    bytes.replace(kTypeLabelLang2Offset, header.typeLabelLang2.size(), header.typeLabelLang2);
    bytes.replace(kTypeLabelOtherOffset, header.typeLabelOther.size(), header.typeLabelOther);
    bytes.replace(kNameLang2Offset, header.nameLang2.size(), header.nameLang2);
    bytes.replace(kNameOtherOffset, header.nameOther.size(), header.nameOther);
    WriteLe16(At(bytes, kSpLevelOffset), header.spLevel);
    WriteLe16(At(bytes, kCustomUnitsOffset), static_cast<uint16_t>(header.customUnits));
    WriteLe16(At(bytes, kFpUnitsOffset), static_cast<uint16_t>(header.fpUnits));
    WriteLe16(At(bytes, kRvarSkipFlagOffset), header.rvarSkipFlag);

    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t entry = kPackageHeaderSize + kPackageEntrySize * i;
        // Entry i starts at 712 + 144 * i. For example, the third member (i = 2) has its entry at
        // 1000 and its size field at 1136.
        WriteLe32(At(bytes, entry + kEntryActionOffset), static_cast<uint32_t>(members[i].action));
        bytes.replace(entry + kEntryNameOffset, members[i].name.size(), members[i].name);
        WriteLe32(At(bytes, entry + kEntrySizeOffset), static_cast<uint32_t>(members[i].data.size()));
    }
    // Data follows the directory in entry order with no padding, so a member's data offset is the
    // sum of the sizes before it.
    for (const auto& member : members) bytes += member.data;
    return bytes;
}

}  // namespace

bool FitsPackageText(std::string_view text) {
    return text.size() < kPackageTextSize && text.find('\0') == std::string_view::npos;
}

int WritePackageFile(const fs::path& path, const PackageHeaderFields& header,
                     const std::vector<PackageMemberContent>& members) {
    std::optional<std::string> bytes = FormatPackage(header, members);
    if (!bytes) return kPackageRefused;
    return WriteFileAtomically(path, *bytes) == 0 ? 0 : kPackageCannotWrite;
}

}  // namespace tw
