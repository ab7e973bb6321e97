#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tw::test {

TempDir::TempDir() : ScratchFolder("tw-test") {
    if (path().empty()) throw std::runtime_error("no scratch folder can be made in the temporary folder");
}

void WriteFile(const fs::path& path, std::string_view content) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

}  // namespace tw::test
