#include <windows.h>

#include "platform/NameOnDisk.h"

namespace tw {

// A name without wildcards finds at most its own entry, and the entry found carries the name as
// the folder keeps it.
std::optional<fs::path> NameOnDisk(const fs::path& path) {
    const std::wstring name = path.filename().wstring();
    if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return fs::path(found.cFileName);
}

}  // namespace tw
