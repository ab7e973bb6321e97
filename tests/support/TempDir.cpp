/*
 * Implements the test folder and file helpers on top of the platform's ScratchFolder,
 * ListDirectory and PathToBytes. WriteFile and ReadFile report no failure themselves, so a test
 * sees one only through its later checks. SnapshotTree and SetReadOnly use the throwing
 * std::filesystem calls.
 */
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/Paths.h"

namespace tw::test {

TempDir::TempDir() : ScratchFolder("tw-test") {
    // An empty path means ScratchFolder could not make the folder.
    if (path().empty()) throw std::runtime_error("no scratch folder can be made in the temporary folder");
}

void WriteFile(const fs::path& path, std::string_view content) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open yields no characters, which gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : ListDirectory(folder, error)) names.push_back(PathToBytes(entry.path().filename()));
    return names;
}

std::map<std::string, std::string> SnapshotTree(const fs::path& root, bool withFolders) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file())
            tree[relative] = ReadFile(entry.path());
        else if (withFolders && entry.is_directory())
            tree[relative + "/"] = "";
    }
    return tree;
}

void SetReadOnly(const fs::path& path, bool readOnly) {
    fs::permissions(path, fs::perms::owner_write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

std::optional<std::string> WhyNoLinks() {
    // The probe runs once per process, because the static's initializer runs only on the first
    // call. The probe's TempDir is removed when the probe ends.
    static const std::optional<std::string> why = []() -> std::optional<std::string> {
        TempDir dir;
        WriteFile(dir / "target", "x");
        std::error_code error;
        fs::create_symlink(dir / "target", dir / "link", error);
        if (error) return error.message();
        // Wine reports success and makes nothing.
        if (!fs::is_symlink(fs::symlink_status(dir / "link", error)))
            return "a link made reports success but is not there";
        return std::nullopt;
    }();
    return why;
}

}  // namespace tw::test
