#pragma once
// The program's capacity table: per CUSTOM version of the media, the Custom Units and FP Units it
// offers, read from COMMON/DATA<v>.CFG in the program data folder.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

struct CapacityEntry {
    fs::path cfgPath;
    int32_t customVersion = 0;
    int32_t maxCustomUnits = 0;
    int32_t maxFpUnits = 0;
};

class CapacityTable {
public:
    bool IsKnownVersion(int version) const;
    // 0 for an unknown version.
    int32_t MaxCustomUnits(int version) const;
    // 0 for version 1 (no FP Units there) and for an unknown version.
    int32_t MaxFpUnits(int version) const;

    std::vector<CapacityEntry> entries;
    // Units of the media's built-in demonstration game entry.
    int32_t depUnits = 0;

private:
    const CapacityEntry* Find(int version) const;
};

// Reads one capacity file: each output is written only when its key occurs. Always 1.
int ReadCapacityFile(const fs::path& path, int32_t& max, int32_t& dep, int32_t& fpMax);

// Appends an entry for every COMMON/DATA*.CFG below `programFolder`, in name order, and sets
// `depUnits` from the last file that gives one. A file without "MAX" or "FPMAX" offers 0 of those
// units.
void LoadCapacityTable(const fs::path& programFolder, CapacityTable& table);

}  // namespace tw
