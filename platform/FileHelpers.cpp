/*
 * File and path helpers. Existence and reading go through RegularFile, so only regular files
 * count, while the read-only checks look at the path itself and do not follow links. Path
 * splitting works on plain text and takes both '\' and '/' as separators.
 */
#include "platform/FileHelpers.h"

#include <limits>

#include "platform/LinkStatus.h"
#include "platform/RegularFile.h"

namespace tw {
namespace {
size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
}  // namespace

bool FileExists(const fs::path& path) { return RegularFile(path).IsOpen(); }

bool IsWritableOrAbsent(const fs::path& path) { return !(FileExists(path) && HasReadOnlyAttribute(path)); }

bool HasReadOnlyAttribute(const fs::path& path) {
    std::error_code error;
    auto status = LinkStatus(path, error);
    // A failed lookup, a missing path or a link all count as not read-only.
    if (error || !fs::exists(status) || fs::is_symlink(status)) return false;
    return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool RemoveReadOnlyAttribute(const fs::path& path) {
    std::error_code error;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
}

int RemoveFromDevice(const fs::path& path) {
    std::error_code error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A true result, or a false one with no error (nothing was there), counts as done. Only an
        // error leads to the second try.
        if (fs::remove(path, error) || !error) return 0;
    }
    return error.value();
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    int ignored = 0;
    return ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max(), ignored);
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::uint64_t maxBytes, int& error) {
    RegularFile file(path);
    auto content = file.ReadToEnd(0, maxBytes);
    error = file.error();
    return content;
}

std::string FileNamePart(std::string_view path) {
    size_t at = LastSeparator(path);
    // For example, a/b\c.txt gives c.txt.
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string DirectoryPart(std::string_view path) {
    size_t at = LastSeparator(path);
    // For example, a/b\c.txt gives a/b\. Without a separator the whole path comes back, not an
    // empty string.
    return std::string(at == std::string_view::npos ? path : path.substr(0, at + 1));
}

}  // namespace tw
