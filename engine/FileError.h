#pragma once
// Telling the user why a file of the work folder could not be read or written.

#include <system_error>

namespace tw {

class Messages;

// Shows the system's text for `error` (OK button).
void ShowFileError(Messages& messages, const std::error_code& error);

}  // namespace tw
