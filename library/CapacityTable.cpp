/*
 * Builds the capacity table from the program folder's COMMON/DATA*.CFG files and answers lookups
 * by CUSTOM version. LoadCapacityTable collects the matching files, reads each one with
 * ReadCapacityFile and appends an entry whose version comes from the file name. The DEP value
 * carries over from file to file, so the last file that gives one wins. Lookups scan the entries
 * in order and take the first one with the version, so when two files share a version the earlier
 * one hides the later.
 */
#include "library/CapacityTable.h"

#include "library/CollectMatches.h"
#include "platform/FileHelpers.h"
#include "platform/Paths.h"
#include "platform/TextLines.h"

namespace tw {
namespace {

// Passed to TextPieces as the longest piece a line is cut into.
constexpr size_t kMaxPiece = 2047;

// The version is the digit in front of ".CFG": DATA2.CFG and DATA12.CFG are both version 2.
int32_t VersionOf(const fs::path& path) {
    std::string name = PathToBytes(path.filename());
    // Keeps the last five bytes, so DATA12.CFG gives "2.CFG" to ToInt; a name shorter than five
    // bytes is passed whole.
    std::string_view last = std::string_view(name).substr(name.size() >= 5 ? name.size() - 5 : 0);
    return ToInt(last);
}

}  // namespace

const CapacityEntry* CapacityTable::Find(int version) const {
    for (const auto& entry : entries)
        if (entry.customVersion == version) return &entry;
    return nullptr;
}

bool CapacityTable::IsKnownVersion(int version) const { return Find(version) != nullptr; }

int32_t CapacityTable::MaxCustomUnits(int version) const {
    const auto* entry = Find(version);
    return entry ? entry->maxCustomUnits : 0;
}

int32_t CapacityTable::MaxFpUnits(int version) const {
    // Version 1 answers 0 even when its entry lists FP Units.
    if (version == 1) return 0;
    const auto* entry = Find(version);
    return entry ? entry->maxFpUnits : 0;
}

int ReadCapacityFile(const fs::path& path, int32_t& max, int32_t& dep, int32_t& fpMax) {
    // A capacity file holds a few short lines.
    constexpr std::uint64_t kMaxCapacityFileBytes = 1u << 20;
    int readError = 0;
    auto content = ReadWholeFile(path, kMaxCapacityFileBytes, readError);
    // An unreadable file also returns 1, leaving all three outputs as the caller set them.
    if (!content) return 1;
    for (const auto& line : TextPieces(*content, kMaxPiece)) {
        // Lines starting with '/' are comments.
        if (!line.empty() && line.front() == '/') continue;
        Tokenizer tokens(line);
        auto key = tokens.Next("\t\n");
        auto value = tokens.Next("\t\n");
        // A line without both a key and a value is skipped; a key other than MAX, FPMAX or DEP is
        // ignored as well.
        if (!key || !value) continue;
        if (*key == "MAX")
            max = ToInt(value);
        else if (*key == "FPMAX")
            fpMax = ToInt(value);
        else if (*key == "DEP")
            dep = ToInt(value);
    }
    return 1;
}

void LoadCapacityTable(const fs::path& programFolder, CapacityTable& table) {
    std::vector<fs::path> files;
    auto common = ResolveBelow(programFolder, "COMMON");
    // With includeFolders set, matches inside matching subfolders are collected too, and so is a
    // folder whose own name matches DATA*.CFG.
    CollectMatches(*common, "DATA*.CFG", files, true);
    // dep starts from the table's current value, so with no DEP line in any file depUnits stays
    // unchanged.
    int32_t dep = table.depUnits;
    for (const auto& file : files) {
        // max and fpMax are reset for each file, so a file that lacks one of these keys gets 0 for
        // it.
        int32_t max = 0, fpMax = 0;
        ReadCapacityFile(file, max, dep, fpMax);
        table.entries.push_back({file, VersionOf(file), max, fpMax});
    }
    table.depUnits = dep;
}

}  // namespace tw
