// The input as the capacity file COMMON/DATA2.CFG of a program data folder: LoadCapacityTable
// must list it once, as version 2, with the units ReadCapacityFile reads from it, and a value
// whose key the file does not hold stays as it was.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzSupport.h"
#include "library/CapacityTable.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path program = [] {
        const fs::path folder = tw::fuzz::HarnessScratch("fuzz-capacity") / "program";
        fs::create_directories(folder / "COMMON");
        return folder;
    }();
    const fs::path file = program / "COMMON" / "DATA2.CFG";
    tw::fuzz::WriteBytes(file, data, size);
    const std::string_view text = tw::fuzz::AsText(data, size);

    // As LoadCapacityTable starts: no units, and the demonstration's units as they were.
    int32_t max = 0, dep = -1, fpMax = 0;
    Check(tw::ReadCapacityFile(file, max, dep, fpMax) == 1, "the reader always says 1");
    if (text.find("MAX") == std::string_view::npos) Check(max == 0 && fpMax == 0, "no key, no maximum");
    if (text.find("DEP") == std::string_view::npos) Check(dep == -1, "no key, no demonstration units");

    tw::CapacityTable table;
    table.depUnits = -1;
    tw::LoadCapacityTable(program, table);
    Check(table.entries.size() == 1, "the one capacity file is listed once");
    const auto& entry = table.entries.front();
    Check(entry.customVersion == 2 && table.IsKnownVersion(2), "DATA2.CFG is version 2");
    Check(entry.maxCustomUnits == max && entry.maxFpUnits == fpMax, "the table holds what the file says");
    Check(table.depUnits == dep, "the demonstration's units are the file's, or as they were");
    Check(table.MaxCustomUnits(2) == entry.maxCustomUnits && table.MaxFpUnits(2) == entry.maxFpUnits,
          "the table answers with the entry");
    return 0;
}
