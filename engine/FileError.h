#pragma once
// Telling the user why a file of the work folder could not be read or written.

#include <system_error>

namespace tw {

// Shows the system's text for `error` (OK button).
void ShowFileError(const std::error_code& error);

}  // namespace tw
