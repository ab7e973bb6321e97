#include "platform/FileHelpers.h"

#include <fstream>
#include <iterator>

namespace tw {
namespace {
size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code error;
    auto status = fs::status(path, error);
    if (error || !fs::exists(status) || fs::is_directory(status)) return false;
    std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

bool IsWritableOrAbsent(const fs::path& path) { return !(FileExists(path) && HasReadOnlyAttribute(path)); }

bool HasReadOnlyAttribute(const fs::path& path) {
    std::error_code error;
    auto status = fs::symlink_status(path, error);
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
        if (fs::remove(path, error) || !error) return 0;
    }
    return error.value();
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    if (!FileExists(path)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return content;
}

std::string FileNamePart(std::string_view path) {
    size_t at = LastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string DirectoryPart(std::string_view path) {
    size_t at = LastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(0, at + 1));
}

}  // namespace tw
