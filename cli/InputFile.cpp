/*
 * Reads a command's input file whole, up to a size cap, and turns a failed read into the message
 * the command shows, chosen by the RegularFile's error code.
 */
#include "cli/InputFile.h"

#include "platform/SystemError.h"

namespace tw::cli {

std::optional<std::string> ReadInputFile(const std::filesystem::path& path, const InputKind& kind,
                                         const std::string& cannotRead, bool wholeLine, std::string& problem) {
    RegularFile file(path);
    auto bytes = file.ReadToEnd(0, kind.maxBytes);
    // On success `problem` is left as the caller had it; it is set only when no bytes come back.
    if (!bytes) problem = ReadProblem(file, path, kind, cannotRead, wholeLine);
    return bytes;
}

std::string ReadProblem(const RegularFile& file, const std::filesystem::path& path, const InputKind& kind,
                        const std::string& cannotRead, bool wholeLine) {
    switch (file.error()) {
        // Only this case takes the "tailwright-cli: " prefix when wholeLine is set.
        case kNotRegularFile: return (wholeLine ? "tailwright-cli: " : "") + path.string() + " is not a regular file";
        case kFileTooLarge:
            return path.string() + " is larger than " + std::string(kind.name) + " can be (" +
                   std::to_string(kind.maxBytes) + " bytes)";
        // The system's text is added only when the file opened; a file that never opened gives
        // cannotRead alone.
        default: return file.IsOpen() ? cannotRead + ": " + SystemErrorText(file.error()) : cannotRead;
    }
}

}  // namespace tw::cli
