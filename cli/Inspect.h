#pragma once
// `inspect`: shows a file of the formats the program knows, readable by a person, in the words of
// the package manifest where there are such words.

#include <filesystem>
#include <ostream>
#include <string>

namespace tw::cli {

// Writes what the file at `path` holds to `out`: a package (header and directory, with the
// entries of archive members and the records of change-list members), an ODA archive (plain or
// gzip), a variable file (plain or scrambled), a change list, CUS.CFG or a VersionFile. False,
// with `error` telling why, for a file that cannot be read, is none of these, or is damaged.
bool InspectFile(const std::filesystem::path& path, std::ostream& out, std::string& error);

}  // namespace tw::cli
