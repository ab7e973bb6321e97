#include "engine/FileError.h"

#include "platform/Messages.h"

namespace tw {

void ShowFileError(Messages& messages, const std::error_code& error) {
    // A code of the system's own category is one the platform can describe; any other (a portable
    // error condition) carries its text with it.
    if (error.category() == std::system_category()) {
        messages.ShowSystemError(error.value());
    } else {
        messages.ShowText(error.message());
    }
}

}  // namespace tw
