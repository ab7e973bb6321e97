#pragma once
// Copying a file over another one.

#include <filesystem>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

// Copies `source` to `destination`, replacing a file there. False with `error` set (a system error
// of the platform's own kind) when that fails. A read-only destination is
// replaced on one platform and refused on another: clear its attribute first.
bool CopyFileReplacing(const fs::path& source, const fs::path& destination, std::error_code& error);

}  // namespace tw
