#include "engine/CustomDataPackage.h"

#include <algorithm>
#include <fstream>

#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/LittleEndian.h"
#include "engine/PackageLayout.h"
#include "engine/PackageTypes.h"
#include "platform/FileStart.h"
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

// Fills `header` with `bytes`, the start of a file, and zeros where the file ends early. True when
// they are a whole header that starts with the magic.
bool FillHeader(std::string_view bytes, CustomDataPackage::Header& header) {
    header.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
    return bytes.size() >= header.size() && bytes.starts_with(kMagic);
}

bool ReadHeaderFrom(std::ifstream& file, CustomDataPackage::Header& header) {
    std::string bytes(header.size(), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return FillHeader(bytes, header);
}

bool EndsWithRvar(std::string_view name) { return name.size() >= 4 && EqualsNoCase(name.substr(name.size() - 4), "RVAR"); }

// Copies the next `entry.size` bytes of `package` to workRoot/CUS/<entry.name>. True; false with
// `error` clear when the package is at fault (a path that leaves the work folder, data that end
// early); false with `error` set when the package cannot be read or the member file cannot be
// created or written (the PC's trouble: a full disk, no permission).
bool WriteMember(std::istream& package, const fs::path& workRoot, const PackageDirectoryEntry& entry,
                 Progress* progress, std::error_code& error) {
    error.clear();
    std::string relative = "CUS\\" + entry.name;
    if (MakeFoldersBelow(workRoot, relative) != 0) return false;
    auto target = ResolveBelow(workRoot, relative);
    if (!target) return false;
    std::ofstream out(*target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        error = LastFileError();
        return false;
    }
    std::vector<char> buffer(std::min<std::size_t>(entry.size, kCopyChunk));
    for (std::uint64_t left = entry.size; left > 0;) {
        auto chunk = static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size()));
        package.read(buffer.data(), chunk);
        if (package.bad()) {
            error = LastFileError();
            return false;
        }
        std::streamsize got = package.gcount();
        out.write(buffer.data(), got);
        if (!out) {
            error = LastFileError();
            return false;
        }
        // The sizes were checked against the file, so a short read means it changed meanwhile.
        if (got != chunk) return false;
        left -= static_cast<std::uint64_t>(chunk);
        Advance(progress, static_cast<std::uint64_t>(chunk));
    }
    out.close();
    if (out.fail()) {
        error = LastFileError();
        return false;
    }
    return true;
}

}  // namespace

CustomDataPackage::CustomDataPackage() : messages_(&SilentMessages()) {}

void CustomDataPackage::ReportTo(Messages& messages, Progress* progress) {
    messages_ = &messages;
    progress_ = progress;
}

int CustomDataPackage::ReadHeader(const fs::path& path, Links links) {
    // One open and one read of the header's bytes: a package folder scan reads thousands.
    auto bytes = ReadFileStart(path, kPackageHeaderSize, links);
    if (!bytes) return kPackageCannotOpen;
    return FillHeader(*bytes, header_) ? 0 : kPackageWrongMagic;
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
    // Whatever keeps a package from being extracted makes it unusable for this write.
    auto invalid = [this] {
        messages_->Show(kTextInvalidCustomData);
        return kPackageCannotOpen;
    };
    if (workRoot.empty()) return invalid();
    std::ifstream file;
    if (!OpenPackage(packagePath, file)) return invalid();
    file.seekg(0, std::ios::end);
    std::streamoff fileSize = file.tellg();
    file.seekg(0, std::ios::beg);
    if (fileSize < 0 || !file) return invalid();
    if (!ReadHeaderFrom(file, header_)) return invalid();

    bool deletionForOtherSlot = OverrideTypeKeyword(slotType) && itemState == kQueuedDeletionMarker;

    std::uint64_t available = static_cast<std::uint64_t>(fileSize) - kPackageHeaderSize;
    if (!ReadPackageDirectory(file, available, MemberCount(), directory_)) return invalid();
    for (const auto& entry : directory_) {
        if (CancelRequested(progress_)) return kPackageCancelled;
        AddToTotal(progress_, entry.size);
        if (deletionForOtherSlot && rvarSkipFlag != 0 && EndsWithRvar(entry.name)) {
            file.seekg(static_cast<std::streamoff>(entry.size), std::ios::cur);
            Advance(progress_, entry.size);
            continue;
        }
        std::error_code error;
        if (!WriteMember(file, workRoot, entry, progress_, error)) {
            if (!error) return invalid();
            ShowFileError(*messages_, error);
            return kPackageCannotOpen;
        }
        members_.push_back({entry.name, entry.action});
    }
    extracted_ = true;
    return 0;
}

}  // namespace tw
