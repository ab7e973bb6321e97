/*
 * Copies a file over an existing one with the standard library's overwriting copy.
 */
#include "platform/CopyFile.h"

namespace tw {

bool CopyFileReplacing(const fs::path& source, const fs::path& destination, std::error_code& error) {
    return fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
}

}  // namespace tw
