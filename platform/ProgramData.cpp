/*
 * Picks the program data folder: a set override first, then the executable's folder if it holds
 * COMMON, then the built-in install folder.
 */
#include "platform/ProgramData.h"

#ifndef TW_INSTALL_DATADIR
#define TW_INSTALL_DATADIR "/usr/local/share/tailwright"
#endif

namespace tw {
namespace {
fs::path& Override() {
    static fs::path folder;
    return folder;
}
// Appending an empty path adds a trailing separator: "/opt/tw" becomes "/opt/tw/", and a path
// already ending in one is kept.
fs::path WithSeparator(fs::path path) { return path.has_filename() ? path /= fs::path() : path; }
}  // namespace

fs::path ProgramDataFolder() {
    if (!Override().empty()) return Override();
    fs::path executable = ExecutableFolder();
    std::error_code error;
    if (!executable.empty() && fs::is_directory(executable / "COMMON", error)) return executable;
    return WithSeparator(fs::path(TW_INSTALL_DATADIR));
}

void SetProgramDataFolder(const fs::path& folder) { Override() = folder.empty() ? fs::path() : WithSeparator(folder); }

}  // namespace tw
