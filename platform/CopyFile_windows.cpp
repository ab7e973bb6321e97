#include <windows.h>

#include "platform/CopyFile.h"

namespace tw {

// Not fs::copy_file: libstdc++ for Windows tells files apart by their inode number, which is 0
// for every file there, so any existing destination counts as the source itself and is refused.
bool CopyFileReplacing(const fs::path& source, const fs::path& destination, std::error_code& error) {
    if (CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
        error.clear();
        return true;
    }
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

}  // namespace tw
