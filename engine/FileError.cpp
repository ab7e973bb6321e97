/*
 * Turns the outcome of a file operation into a message: a code of the system category gets the
 * platform's text, while any other code shows its own message. CheckReadable sorts a path into
 * absent, readable or unreadable, and gives the reason in its error code.
 */
#include "engine/FileError.h"

#include <fstream>

#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"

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

std::error_code LastFileError() {
    const int code = LastSystemError();
    // A failure that left no system code still yields a nonzero error code.
    return code != 0 ? std::error_code(code, std::system_category()) : std::make_error_code(std::errc::io_error);
}

FileReadability CheckReadable(const fs::path& path, std::error_code& error) {
    error.clear();
    const fs::file_status status = LinkStatus(path, error);
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        return FileReadability::Absent;
    }
    if (error) return FileReadability::Unreadable;
    if (fs::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return FileReadability::Unreadable;
    }
    if (!fs::is_regular_file(status)) {
        error = std::make_error_code(std::errc::not_supported);
        return FileReadability::Unreadable;
    }
    // Opened only after the status shows a regular file, so a pipe or a device is never opened.
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        error = LastFileError();
        return FileReadability::Unreadable;
    }
    return FileReadability::Readable;
}

}  // namespace tw
