/*
 * Returns the running program's folder with a trailing separator, or an empty path when the system
 * call fails.
 */
#include <windows.h>

#include <vector>

#include "platform/ProgramData.h"

namespace tw {

fs::path ExecutableFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A result that fills the whole buffer means the path was cut short: double the buffer and
        // retry.
        if (length < buffer.size()) return fs::path(std::wstring(buffer.data(), length)).parent_path() / "";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tw
