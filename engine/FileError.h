#pragma once
// Telling the user why a file could not be read or written, and telling a file that is not there
// from one that is there but cannot be read.

#include <filesystem>
#include <system_error>

namespace tw {

class Messages;

namespace fs = std::filesystem;

// Shows the system's text for `error` (OK button).
void ShowFileError(Messages& messages, const std::error_code& error);

// The calling thread's last system error (what a failed open, read or write left behind), as an
// error code; an input/output error when the system left none.
std::error_code LastFileError();

// What reading the file at `path` would come to. Absent: nothing is there (also when a folder on
// the way is missing or is a file). Readable: a regular file that opens for reading. Unreadable:
// something is there that cannot be read, and `error` tells why: a folder, a link, a pipe or a
// device (never opened: a pipe would block), a status that cannot be read, or the open's error.
// Only "absent" may be taken as "the file does not exist".
enum class FileReadability { Absent, Readable, Unreadable };
FileReadability CheckReadable(const fs::path& path, std::error_code& error);

}  // namespace tw
