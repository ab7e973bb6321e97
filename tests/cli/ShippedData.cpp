/*
 * Finds the shipped program data relative to the running test program. It yields the program
 * folder, the deletion marker files under COMMON/DATA<version>, and the .ADD files found one level
 * inside each other subfolder.
 */
#include "ShippedData.h"

#include <string>

#include "engine/DeletionMarker.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"

namespace tw::test {

fs::path ProgramFolder() { return ExecutableFolder(); }

fs::path MarkerFile(int version, int typeNumber) {
    std::string_view name = DeletionMarkerFileName(typeNumber);
    // A type with no marker file name gets an empty path, which callers test with empty() before
    // using it.
    if (name.empty()) return {};
    return ProgramFolder() / "COMMON" / ("DATA" + std::to_string(version)) / std::string(name);
}

std::vector<fs::path> SamplePackages() {
    std::vector<fs::path> packages;
    std::error_code error;
    for (const auto& folder : ListDirectory(ProgramFolder(), error)) {
        if (!folder.is_directory() || folder.path().filename() == "COMMON") continue;
        for (const auto& file : ListDirectory(folder.path(), error)) {
            if (file.is_regular_file() && file.path().extension() == ".ADD") packages.push_back(file.path());
        }
    }
    return packages;
}

}  // namespace tw::test
