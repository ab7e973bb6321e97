/*
 * Reads the /proc/self/exe link for the program's folder, with a trailing separator; empty on
 * failure.
 */
#include "platform/ProgramData.h"

namespace tw {

fs::path ExecutableFolder() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path() / "";
}

}  // namespace tw
