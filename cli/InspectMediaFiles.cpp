// inspect: the media's own files, CUS.CFG and the VersionFiles VERSION and CUSVER.

#include "cli/InspectParts.h"
#include "cli/ManifestSyntax.h"
#include "engine/LittleEndian.h"
#include "media/CustomList.h"
#include "media/VersionFile.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

namespace tw::cli {
namespace {

// A VersionFile: 16 bytes whose last word is the payload length, the payload, 28 bytes of trailers.
constexpr std::size_t kVersionHead = 16;
constexpr std::size_t kVersionTrailers = 28;

std::string Text(const std::string& bytes, int languageIndex) {
    return QuoteForManifest(DecodeForDisplay(bytes, languageIndex));
}

}  // namespace

bool IsVersionFile(std::string_view bytes) {
    if (bytes.size() < kVersionHead + kVersionTrailers) return false;
    uint64_t payload = ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12);
    return kVersionHead + payload + kVersionTrailers == bytes.size();
}

void PrintVersionFile(const fs::path& path, std::string_view bytes, std::ostream& out) {
    VersionWords words = ReadVersionFile(path).value_or(VersionWords{});
    std::string name = path.filename().string();
    bool version = EqualsNoCase(name, "VERSION");
    bool customVersion = EqualsNoCase(name, "CUSVER");
    out << "# VersionFile" << (version ? " (VERSION)" : customVersion ? " (CUSVER)" : "") << ": payload "
        << bytes.size() - kVersionHead - kVersionTrailers << " bytes\n";
    if (!customVersion) {
        out << "formatNumber " << words.formatNumber << (words.formatNumber == 112 ? "\n" : "  # not 112\n");
        out << "soulVersion " << words.soulVersion << '\n';
    }
    if (!version) {
        out << "customVersion " << words.customVersion << '\n';
        out << "customVersionExtra " << words.customVersionExtra << '\n';
        out << "regionCode " << words.regionCode << '\n';
    }
}

bool IsCustomList(std::string_view bytes) {
    return bytes.starts_with("KAVOWARE\t") || bytes.find("\nKAVOWARE\t") != std::string_view::npos;
}

void PrintCustomList(std::string_view bytes, std::ostream& out) {
    MediaEntryList list;
    // The feature-demonstration rule replaces a listed 20 by the capacity table's units; with 20
    // in its place every number stays as the file has it.
    ParseCustomList(bytes, list, 20);
    out << "# installed Custom Data list: header " << Text(list.headerText, 3) << ", " << list.entries.size()
        << (list.entries.size() == 1 ? " entry\n" : " entries\n");
    out << "# typeName typeLabelLang2 typeLabelOther nameLang2 nameOther customUnits fpUnits spLevel rvarSkipFlag\n";
    for (const MediaEntry& e : list.entries) {
        out << Text(e.typeName, 3) << ' ' << Text(e.typeLabelLang2, 2) << ' ' << Text(e.typeLabelOther, 3) << ' '
            << Text(e.nameLang2, 2) << ' ' << Text(e.nameOther, 3) << ' ' << e.customUnits << ' ' << e.fpUnits << ' '
            << e.spLevel << ' ' << e.rvarSkipFlag << '\n';
    }
}

}  // namespace tw::cli
