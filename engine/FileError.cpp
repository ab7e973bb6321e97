#include "engine/FileError.h"

#include "platform/Messages.h"
#include "platform/SystemError.h"

namespace tw {

void ShowFileError(const std::error_code& error) {
    // A code of the system's own category is one the platform can describe; any other (a portable
    // error condition) carries its text with it.
    if (error.category() == std::system_category()) {
        ShowSystemErrorCode(error.value());
    } else {
        CurrentMessages().ShowText(error.message());
    }
}

}  // namespace tw
