#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/OwnFolder_linux.h"
#include "platform/WorkFolder.h"

namespace tw {
namespace {

// Makes sure `path` is a folder of ours with owner-only access, not a link.
bool TakeOwnFolder(const fs::path& path) {
    int fd = OpenOwnFolder(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

fs::path WithSeparator(fs::path path) { return path /= fs::path(); }

}  // namespace

std::optional<fs::path> PrepareWorkFolder(const fs::path& temporaryRoot) {
    if (temporaryRoot.empty()) return std::nullopt;
    std::string name = "KAVOCustom-" + std::to_string(geteuid());
    fs::path folder = temporaryRoot / name;
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
        if (TakeOwnFolder(folder)) return WithSeparator(folder);
    }
    // The name is taken by a link, a file or someone else's folder: make a unique one instead.
    return CreateUniqueWorkFolder(temporaryRoot);
}

std::optional<fs::path> CreateUniqueWorkFolder(const fs::path& temporaryRoot, std::string_view prefix) {
    if (temporaryRoot.empty()) return std::nullopt;
    std::string name = std::string(prefix) + "-" + std::to_string(geteuid()) + "-XXXXXX";
    std::string pattern = (temporaryRoot / name).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return std::nullopt;
    fs::path unique(buffer.data());
    if (!TakeOwnFolder(unique)) return std::nullopt;
    return WithSeparator(unique);
}

}  // namespace tw
