#include <windows.h>

#include <string>

#include "platform/WorkFolder.h"

namespace tw {
namespace {

// True when `path` is a plain folder, not a junction or a link.
bool IsPlainFolder(const fs::path& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

// The user's temporary folder is private to the user already; the folder inherits its access.
std::optional<fs::path> PrepareWorkFolder(const fs::path& temporaryRoot) {
    if (temporaryRoot.empty()) return std::nullopt;
    fs::path folder = temporaryRoot / "KAVOCustom";
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (IsPlainFolder(folder)) return folder /= fs::path();
    }
    return CreateUniqueWorkFolder(temporaryRoot);
}

std::optional<fs::path> CreateUniqueWorkFolder(const fs::path& temporaryRoot, std::string_view prefix) {
    if (temporaryRoot.empty()) return std::nullopt;
    for (unsigned attempt = GetTickCount(), n = 0; n < 100; ++n, ++attempt) {
        fs::path unique = temporaryRoot / (std::string(prefix) + "-" + std::to_string(attempt));
        if (CreateDirectoryW(unique.c_str(), nullptr) && IsPlainFolder(unique)) return unique /= fs::path();
    }
    return std::nullopt;
}

}  // namespace tw
