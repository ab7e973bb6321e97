/*
 * Sorts an error code into the kinds that the write messages tell apart.
 */
#include "platform/SystemError.h"

#include <cerrno>

namespace tw {

ErrorKind ClassifySystemError(const std::error_code& error) {
    // Other categories go to the platform's int overload. On Linux that overload wraps the code
    // again as generic, which ends the recursion.
    if (error.category() != std::generic_category()) return ClassifySystemError(error.value());
    switch (error.value()) {
        case EROFS:
            return ErrorKind::WriteProtected;
        case EACCES:
        case EPERM:
            return ErrorKind::AccessDenied;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return ErrorKind::DiskFull;
        default:
            return ErrorKind::Other;
    }
}

}  // namespace tw
