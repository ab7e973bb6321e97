/*
 * The standard library's temporary folder, or an empty path when it reports an error.
 */
#include "platform/WorkFolder.h"

namespace tw {

fs::path TemporaryRoot() {
    std::error_code error;
    fs::path root = fs::temp_directory_path(error);
    return error ? fs::path() : root;
}

}  // namespace tw
