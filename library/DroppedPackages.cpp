#include "library/DroppedPackages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CopyFile.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw {
namespace {

constexpr std::string_view kPackageEnding = "ADD";

// The regular files directly in `folder`; none when it is not a folder itself (a link to one
// included).
std::vector<fs::path> RegularFilesIn(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    if (!fs::is_directory(LinkStatus(folder, error))) return files;
    for (const auto& entry : ListDirectory(folder, error))
        if (fs::is_regular_file(LinkStatus(entry.path(), error))) files.push_back(entry.path());
    return files;
}

bool EndsInPackageEnding(const fs::path& file) {
    std::string name = PathToBytes(file.filename());
    return name.size() >= kPackageEnding.size() &&
           EqualsNoCase(std::string_view(name).substr(name.size() - kPackageEnding.size()), kPackageEnding);
}

// The last name of a dropped path; a trailing separator or a "." or ".." is resolved as text.
fs::path LastName(const fs::path& dropped) {
    fs::path normal = dropped.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();
    return normal.filename();
}

}  // namespace

bool CopyDroppedPackages(std::span<const fs::path> dropped, const fs::path& customDataFolder, Messages& messages) {
    bool copied = false;
    for (const auto& path : dropped) {
        std::vector<fs::path> files = RegularFilesIn(path);
        if (std::none_of(files.begin(), files.end(), EndsInPackageEnding)) continue;
        fs::path name = LastName(path);
        std::error_code error;
        fs::path destination = customDataFolder / name;
        if (name.empty() || name == "." || name == ".." || !fs::create_directory(destination, error)) {
            messages.Show(kTextSameFolderExists);
            continue;
        }
        copied = true;
        for (const auto& file : files)
            CopyFileReplacing(file, destination / file.filename(), error);
    }
    return copied;
}

}  // namespace tw
