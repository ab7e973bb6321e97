#pragma once
// Replacing a file so that it is never seen half written: the new content goes to a temporary file
// beside the target, is flushed to the device, and is then renamed over the target.

#include <filesystem>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

// The name of the temporary file used for `target`, in the same folder.
fs::path TemporarySibling(const fs::path& target);

// 0, or the system error code of the step that failed (the temporary file is removed then and the
// target is left as it was). A read-only target is replaced too.
int WriteFileAtomically(const fs::path& target, std::string_view content);

}  // namespace tw
