// inspect: Custom Data packages and deletion markers.

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <sstream>

#include "cli/InspectParts.h"
#include "cli/ManifestSyntax.h"
#include "engine/CustomDataPackage.h"
#include "engine/MemberAction.h"
#include "engine/PackageDirectory.h"
#include "platform/TextDecoding.h"

namespace tw::cli {
namespace {

std::string_view RegionName(uint16_t regionWord) {
    switch (regionWord) {
        case 1: return "any region";
        case 2: return "JP";
        case 3: return "US";
        default: return "no region the program knows";
    }
}

void Field(std::ostream& out, std::string_view key, const std::string& value, std::string_view comment = {}) {
    out << std::left << std::setw(15) << key << ' ' << value;
    if (!comment.empty()) out << "  # " << comment;
    out << '\n';
}

std::string Text(const std::string& bytes, int languageIndex) {
    return QuoteForManifest(DecodeForDisplay(bytes, languageIndex));
}

void PrintHeader(const CustomDataPackage& package, std::ostream& out) {
    Field(out, "regionWord", std::to_string(package.RegionWord()), RegionName(package.RegionWord()));
    Field(out, "customVersion", std::to_string(package.CustomVersion()));
    Field(out, "customVersion2", std::to_string(package.CustomVersion2()));
    Field(out, "typeKeyword", Text(package.TypeKeyword(), 3), "type code " + std::to_string(package.TypeCode()));
    Field(out, "typeLabelLang2", Text(package.TypeLabel(2), 2));
    Field(out, "typeLabelOther", Text(package.TypeLabel(3), 3));
    Field(out, "nameLang2", Text(package.PackageName(2), 2));
    Field(out, "nameOther", Text(package.PackageName(3), 3));
    Field(out, "spLevel", std::to_string(package.SpLevel()));
    Field(out, "customUnits", std::to_string(package.CustomUnits()));
    Field(out, "fpUnits", std::to_string(package.FpUnits()));
    Field(out, "rvarSkipFlag", std::to_string(package.RvarSkipFlag()));
}

std::string ActionWord(int32_t action) {
    std::string_view name = ActionName(action);
    return name.empty() ? std::to_string(action) : std::string(name);
}

std::string SizeText(std::size_t size) { return std::to_string(size) + (size == 1 ? " byte" : " bytes"); }

// The directory is read whole before it is checked: at most this many bytes of it.
constexpr std::uint64_t kMaxDirectoryBytes = 16u << 20;
// Member data is looked through in pieces of this size.
constexpr std::size_t kPieceBytes = 64 * 1024;

// A member's data as far as it is shown: previewed piece by piece, and read whole only when it is
// an archive or a change list of a size such a thing can have.
class MemberData {
public:
    MemberData(RegularFile& file, std::uint64_t offset, std::uint32_t size) : file_(file), offset_(offset), size_(size) {}

    // The whole data; nothing when the file ends early or does not read (file.error() tells which).
    std::optional<std::string> Whole() {
        auto data = file_.Read(offset_, size_);
        if (data && data->size() != size_) return std::nullopt;
        return data;
    }
    // Preview() of the whole data, read piece by piece up to the first byte that is not text.
    std::optional<std::string> Preview() {
        std::string start;
        for (std::uint64_t at = 0; at < size_; at += kPieceBytes) {
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, size_ - at));
            auto piece = file_.Read(offset_ + at, length);
            if (!piece || piece->size() != length) return std::nullopt;
            if (IsBinary(*piece)) return "binary";
            if (at == 0) start = piece->substr(0, kPreviewBytes + 1);
        }
        return PreviewText(start, size_ > kPreviewBytes);
    }

private:
    RegularFile& file_;
    std::uint64_t offset_;
    std::uint32_t size_;
};

// False when the data cannot be read.
bool PrintMember(const PackageDirectoryEntry& entry, MemberData data, std::ostream& out, const fs::path& scratch) {
    std::string line = "member " + ActionWord(entry.action) + " " + QuoteForManifest(entry.name);
    std::string comment = "action " + std::to_string(entry.action) + ", " + SizeText(entry.size);
    if (entry.action == member_action::kMergeArchive) {
        if (entry.size > kMaxShownArchiveBytes) {
            out << line << "  # " << comment << ", more than inspect lists of an archive\n";
            return true;
        }
        auto bytes = data.Whole();
        if (!bytes) return false;
        OdaArchive archive;
        if (LoadArchiveBytes(*bytes, scratch, archive)) {
            out << line << " archive  # " << comment << (bytes->starts_with("\x1F\x8B") ? ", gzip-compressed" : "")
                << ", " << archive.MemberCount() << (archive.MemberCount() == 1 ? " entry\n" : " entries\n");
            PrintArchiveEntries(archive, out, "  ");
            return true;
        }
        comment += ", not an archive";
    } else if (entry.action >= member_action::kChangeFvar && entry.action <= member_action::kChangeRvar) {
        // A change list is at most 12 + 12 * 65535 bytes; larger data is none.
        std::optional<std::string> bytes;
        if (entry.size <= kMaxChangeListBytes) {
            bytes = data.Whole();
            if (!bytes) return false;
        }
        if (bytes && IsChangeList(*bytes)) {
            out << line << " changes " << bytes->substr(0, 4) << "  # " << comment << '\n';
            PrintChanges(ChangeRecords(*bytes), out, "  ");
            return true;
        }
        comment += ", not a change list";
    } else if (entry.size > 0) {
        auto preview = data.Preview();
        if (!preview) return false;
        comment += ": " + *preview;
    }
    out << line << "  # " << comment << '\n';
    return true;
}

}  // namespace

bool PrintPackage(const fs::path& path, RegularFile& file, std::ostream& out, const fs::path& scratch,
                  std::string& error) {
    CustomDataPackage package;
    const std::uint64_t size = file.size();
    if (package.ReadHeader(path) != 0 || size < kPackageHeaderSize) {
        error = "a package file too short for its header";
        return false;
    }
    out << "# Custom Data package, " << package.MemberCount() << " members\n";
    PrintHeader(package, out);
    out << '\n';

    // Only as much of the file as the directory can take is read for it.
    const std::uint64_t available = size - kPackageHeaderSize;
    const std::uint64_t announced = static_cast<std::uint64_t>(std::max(package.MemberCount(), 0)) * kPackageEntrySize;
    if (announced <= available && announced > kMaxDirectoryBytes) {
        error = "a directory of " + std::to_string(package.MemberCount()) + " members, more than inspect shows";
        return false;
    }
    const std::uint64_t directoryBytes = std::min(announced, available);
    auto raw = file.Read(kPackageHeaderSize, static_cast<std::size_t>(directoryBytes));
    if (!raw) return false;
    std::istringstream directoryStream(*raw);
    std::vector<PackageDirectoryEntry> directory;
    if (!ReadPackageDirectory(directoryStream, available, package.MemberCount(), directory)) {
        error = "the member directory is damaged: a member path that is not safe, or more members or data than the file holds";
        return false;
    }
    std::uint64_t offset = kPackageHeaderSize + directoryBytes;
    for (const auto& entry : directory) {
        if (!PrintMember(entry, MemberData(file, offset, entry.size), out, scratch)) {
            if (file.error() == 0) error = "the file ends inside the data of " + entry.name;
            return false;
        }
        offset += entry.size;
    }
    return true;
}

}  // namespace tw::cli
