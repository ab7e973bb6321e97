#include "engine/CustomDataPackage.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/FileTree.h"
#include "engine/LittleEndian.h"
#include "engine/PackageLayout.h"
#include "engine/PackageTypes.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"

namespace tw {
namespace {

using namespace package_layout;

// The edit state of a deletion marker file queued for installation.
constexpr int kQueuedDeletionMarker = 7;
// Member data is copied through a buffer of at most this size.
constexpr std::size_t kCopyChunk = 64 * 1024;

// Opens a regular file (never a folder or a device that would block).
bool OpenPackage(const fs::path& path, std::ifstream& file) {
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error)) return false;
    file.open(path, std::ios::binary);
    return file.is_open();
}

// Fills `header` from the start of `file`, with zeros where the file ends early. True when the
// file holds a whole header that starts with the magic.
bool ReadHeaderFrom(std::ifstream& file, CustomDataPackage::Header& header) {
    header.fill(0);
    file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    bool whole = static_cast<std::size_t>(file.gcount()) == header.size();
    return whole && std::memcmp(header.data(), kMagic.data(), kMagic.size()) == 0;
}

bool EndsWithRvar(std::string_view name) { return name.size() >= 4 && EqualsNoCase(name.substr(name.size() - 4), "RVAR"); }

// Copies the next `entry.size` bytes of `package` to workRoot/CUS/<entry.name>.
bool WriteMember(std::istream& package, const fs::path& workRoot, const PackageDirectoryEntry& entry) {
    std::string relative = "CUS\\" + entry.name;
    if (MakeFoldersBelow(workRoot, relative) != 0) return false;
    auto target = ResolveBelow(workRoot, relative);
    if (!target) return false;
    std::ofstream out(*target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return false;
    std::vector<char> buffer(std::min<std::size_t>(entry.size, kCopyChunk));
    for (std::uint64_t left = entry.size; left > 0;) {
        auto chunk = static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size()));
        package.read(buffer.data(), chunk);
        std::streamsize got = package.gcount();
        out.write(buffer.data(), got);
        // The sizes were checked against the file, so a short read means it changed meanwhile.
        if (got != chunk || !out) return false;
        left -= static_cast<std::uint64_t>(chunk);
    }
    out.close();
    return !out.fail();
}

}  // namespace

int CustomDataPackage::ReadHeader(const fs::path& path) {
    std::ifstream file;
    if (!OpenPackage(path, file)) return kPackageCannotOpen;
    return ReadHeaderFrom(file, header_) ? 0 : kPackageWrongMagic;
}

int CustomDataPackage::TypeCode() const { return tw::TypeCode(TypeKeyword()); }

int CustomDataPackage::GameMode() const { return GameModeOf(TypeKeyword()); }

std::string CustomDataPackage::TypeLabel(int languageIndex) const {
    return HeaderText(languageIndex == 2 ? kTypeLabelLang2Offset : kTypeLabelOtherOffset);
}

std::string CustomDataPackage::PackageName(int languageIndex) const {
    return HeaderText(languageIndex == 2 ? kNameLang2Offset : kNameOtherOffset);
}

int CustomDataPackage::CustomUnits() const {
    return static_cast<std::int16_t>(ReadLe16(header_.data() + kCustomUnitsOffset));
}

int CustomDataPackage::FpUnits() const { return static_cast<std::int16_t>(ReadLe16(header_.data() + kFpUnitsOffset)); }

std::uint16_t CustomDataPackage::RegionWord() const { return ReadLe16(header_.data() + kRegionWordOffset); }

std::int16_t CustomDataPackage::CustomVersion() const {
    return static_cast<std::int16_t>(ReadLe16(header_.data() + kCustomVersionOffset));
}

std::int16_t CustomDataPackage::CustomVersion2() const {
    return static_cast<std::int16_t>(ReadLe16(header_.data() + kCustomVersion2Offset));
}

std::int32_t CustomDataPackage::MemberCount() const {
    return static_cast<std::int32_t>(ReadLe32(header_.data() + kMemberCountOffset));
}

std::uint16_t CustomDataPackage::SpLevel() const { return ReadLe16(header_.data() + kSpLevelOffset); }

std::uint16_t CustomDataPackage::RvarSkipFlag() const { return ReadLe16(header_.data() + kRvarSkipFlagOffset); }

std::string CustomDataPackage::TypeKeyword() const { return HeaderText(kTypeKeywordOffset); }

std::string CustomDataPackage::HeaderText(std::size_t offset) const {
    const auto* begin = header_.data() + offset;
    const auto* end = std::find(begin, begin + kPackageTextSize, '\0');
    return std::string(begin, end);
}

bool CustomDataPackage::OverrideTypeKeyword(std::string_view slotType) {
    if (slotType.empty() || slotType.find("PLAYMODE") == std::string_view::npos || slotType == TypeKeyword())
        return false;
    auto* field = header_.data() + kTypeKeywordOffset;
    std::fill(field, field + kPackageTextSize, 0);
    std::copy_n(slotType.begin(), std::min(slotType.size(), kPackageTextSize - 1), field);
    return true;
}

int CustomDataPackage::Extract(const fs::path& packagePath, std::string_view slotType, int itemState,
                               int rvarSkipFlag) {
    directory_.clear();
    members_.clear();
    extracted_ = false;
    if (workRoot.empty()) return kPackageCannotOpen;
    std::ifstream file;
    if (!OpenPackage(packagePath, file)) return kPackageCannotOpen;
    file.seekg(0, std::ios::end);
    std::streamoff fileSize = file.tellg();
    file.seekg(0, std::ios::beg);
    if (fileSize < 0 || !file) return kPackageCannotOpen;
    if (!ReadHeaderFrom(file, header_)) return kPackageCannotOpen;

    bool deletionForOtherSlot = OverrideTypeKeyword(slotType) && itemState == kQueuedDeletionMarker;

    std::uint64_t available = static_cast<std::uint64_t>(fileSize) - kPackageHeaderSize;
    if (!ReadPackageDirectory(file, available, MemberCount(), directory_)) {
        CurrentMessages().Show(kTextInvalidCustomData);
        return kPackageCannotOpen;
    }
    for (const auto& entry : directory_) {
        PumpMessages(entry.name);
        if (deletionForOtherSlot && rvarSkipFlag != 0 && EndsWithRvar(entry.name)) {
            file.seekg(static_cast<std::streamoff>(entry.size), std::ios::cur);
            continue;
        }
        if (!WriteMember(file, workRoot, entry)) return kPackageCannotOpen;
        members_.push_back({entry.name, entry.action});
    }
    extracted_ = true;
    return 0;
}

}  // namespace tw
