#pragma once
// The files a command reads (a manifest, the sources of members, a file to inspect) and what is
// said when one cannot be read: only regular files are read (platform/RegularFile.h), never more
// than the command can use, and a failed read says the system's own words.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RegularFile.h"

namespace tw::cli {

// What a command reads a file as, and the most bytes such a file can sensibly hold.
struct InputKind {
    std::string_view name;  // "a manifest", ...
    std::uint64_t maxBytes;
};

// The whole file at `path` when it holds at most `kind.maxBytes`. Nothing, with `problem` set by
// ReadProblem, otherwise.
std::optional<std::string> ReadInputFile(const std::filesystem::path& path, const InputKind& kind,
                                         const std::string& cannotRead, bool wholeLine, std::string& problem);

// Why `file` (at `path`) could not be read: "PATH is not a regular file" for a pipe, a device or a
// socket (with "tailwright-cli: " before it when `wholeLine`, as the command's own refusals); "PATH is larger than KIND can be (N bytes)" beyond its limit; otherwise `cannotRead` (the
// command's own words), followed by ": " and the system's text when the file opened and then
// failed to read.
std::string ReadProblem(const RegularFile& file, const std::filesystem::path& path, const InputKind& kind,
                        const std::string& cannotRead, bool wholeLine);

}  // namespace tw::cli
