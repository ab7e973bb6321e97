// inspect: Custom Data packages and deletion markers.

#include <cstdio>
#include <fstream>
#include <iomanip>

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

void PrintMember(const PackageDirectoryEntry& entry, std::string_view data, std::ostream& out,
                 const fs::path& scratch) {
    std::string line = "member " + ActionWord(entry.action) + " " + QuoteForManifest(entry.name);
    std::string comment = "action " + std::to_string(entry.action) + ", " + SizeText(data.size());
    if (entry.action == member_action::kMergeArchive) {
        OdaArchive archive;
        if (LoadArchiveBytes(data, scratch, archive)) {
            out << line << " archive  # " << comment << (data.starts_with("\x1F\x8B") ? ", gzip-compressed" : "")
                << ", " << archive.MemberCount() << (archive.MemberCount() == 1 ? " entry\n" : " entries\n");
            PrintArchiveEntries(archive, out, "  ");
            return;
        }
        comment += ", not an archive";
    } else if (entry.action >= member_action::kChangeFvar && entry.action <= member_action::kChangeRvar) {
        if (IsChangeList(data)) {
            out << line << " changes " << data.substr(0, 4) << "  # " << comment << '\n';
            PrintChanges(ChangeRecords(data), out, "  ");
            return;
        }
        comment += ", not a change list";
    } else if (!data.empty()) {
        comment += ": " + Preview(data);
    }
    out << line << "  # " << comment << '\n';
}

}  // namespace

bool PrintPackage(const fs::path& path, std::ostream& out, const fs::path& scratch, std::string& error) {
    CustomDataPackage package;
    std::ifstream file(path, std::ios::binary);
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    if (package.ReadHeader(path) != 0 || !file || sizeError) {
        error = "a package file too short for its header";
        return false;
    }
    out << "# Custom Data package, " << package.MemberCount() << " members\n";
    PrintHeader(package, out);
    out << '\n';

    std::vector<PackageDirectoryEntry> directory;
    file.seekg(static_cast<std::streamoff>(kPackageHeaderSize));
    if (!ReadPackageDirectory(file, size - kPackageHeaderSize, package.MemberCount(), directory)) {
        error = "the member directory is damaged: a member path that is not safe, or more members or data than the file holds";
        return false;
    }
    for (const auto& entry : directory) {
        std::string data(entry.size, '\0');
        file.read(data.data(), static_cast<std::streamsize>(data.size()));
        if (file.gcount() != static_cast<std::streamsize>(data.size())) {
            error = "the file ends inside the data of " + entry.name;
            return false;
        }
        PrintMember(entry, data, out, scratch);
    }
    return true;
}

}  // namespace tw::cli
