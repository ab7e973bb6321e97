#include "platform/Paths.h"

#include <algorithm>
#include <optional>

#include "platform/LinkStatus.h"
#include "platform/NameOnDisk.h"

namespace tw {
namespace {

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A component that Windows would read as the parent folder or the folder itself, once its
// trailing dots and spaces are dropped.
bool IsDotsAndSpaces(std::string_view component) {
    return !component.empty() &&
           std::all_of(component.begin(), component.end(), [](char c) { return c == '.' || c == ' '; });
}

// A name that Windows takes for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9), with or without an
// extension: writing to it would reach the device instead of a file below the root.
bool IsDeviceName(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (EqualsNoCase(base, device)) return true;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        return EqualsNoCase(base.substr(0, 3), "COM") || EqualsNoCase(base.substr(0, 3), "LPT");
    return false;
}

std::string FilenameBytes(const fs::directory_entry& entry) { return PathToBytes(entry.path().filename()); }

// The name in `folder` to use for `component`: the entry's spelling on disk when the file system
// finds it by that name, else the first entry that matches it without regard to case; nothing when
// neither exists.
std::optional<std::string> ExistingSpelling(const fs::path& folder, const std::string& component) {
    if (auto name = NameOnDisk(folder / PathFromBytes(component))) return PathToBytes(*name);
    // Of several spellings, the first in ListDirectory's order: the lowest in byte order.
    std::optional<std::string> found;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = FilenameBytes(*it);
        if (EqualsNoCase(name, component) && (!found || name < *found)) found = std::move(name);
    }
    if (error) return std::nullopt;
    return found;
}

}  // namespace

bool IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || IsSeparator(relative.front())) return false;
    if (relative.find(':') != std::string_view::npos || relative.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        std::string_view component = relative.substr(start, end - start);
        if (component != "." && IsDotsAndSpaces(component)) return false;
        if (IsDeviceName(component)) return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::string> SplitRelativePath(std::string_view relative) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        std::string_view component = relative.substr(start, end - start);
        if (!component.empty() && component != ".") components.emplace_back(component);
        start = end + 1;
    }
    return components;
}

std::optional<fs::path> ResolveBelow(const fs::path& root, std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    fs::path result = root;
    bool missing = false;
    for (const auto& component : SplitRelativePath(relative)) {
        // Below a missing folder nothing can exist, so the given spelling is kept from there on.
        std::optional<std::string> existing;
        if (!missing) existing = ExistingSpelling(result, component);
        missing = !existing;
        result /= PathFromBytes(existing ? *existing : component);
    }
    if (IsSeparator(relative.back())) result /= fs::path();
    return result;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(Upper(a[i]));
        auto y = static_cast<unsigned char>(Upper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

std::vector<fs::directory_entry> ListDirectory(const fs::path& folder, std::error_code& error) {
    std::vector<fs::directory_entry> entries;
    error.clear();
    fs::directory_iterator it(folder, error);
    if (error) return entries;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            entries.clear();
            return entries;
        }
        entries.push_back(*it);
    }
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(FilenameBytes(entries[i]), i);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        int order = CompareNoCase(a.first, b.first);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    std::vector<fs::directory_entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    return sorted;
}

std::string PathToBytes(const fs::path& path) { return path.string(); }

fs::path PathFromBytes(std::string_view bytes) { return fs::path(std::string(bytes)); }

}  // namespace tw
