#pragma once
// Relative paths as the formats store them ("ZEPH-Q\APP\DATA\P\CUS.CFG", package member names)
// and their place below a native root folder.
//
// Such paths come from files and are untrusted: a path that is absolute, names a drive or a
// stream (any ':'), holds a NUL byte or a parent component ("..", or a name made only of dots and
// spaces, which Windows reads as one) or a Windows device name (CON, NUL, COM1, ...) is refused,
// whichever separator it uses. On a
// case-sensitive file system each component is looked up without regard to case when the exact
// name is missing, as the media's FAT file system would; components that do not exist keep the
// spelling given.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

// Result of an operation refused because a relative path would leave its root.
inline constexpr int kPathRefused = -1;

bool IsSafeRelativePath(std::string_view relative);

// The components of a relative path split at '\' and '/', without empty and "." components.
std::vector<std::string> SplitRelativePath(std::string_view relative);

// `root` joined with `relative`, each existing component in its spelling on disk. A trailing
// separator is kept. Nothing when `relative` is refused.
std::optional<fs::path> ResolveBelow(const fs::path& root, std::string_view relative);

// Byte-wise comparison with ASCII letters folded to upper case.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The entries of `folder` in name order compared without regard to case (ties by exact bytes).
// Links are listed as links and not followed. Empty with `error` set when the folder cannot be
// listed.
std::vector<fs::directory_entry> ListDirectory(const fs::path& folder, std::error_code& error);

// A native path in the 8-bit form the formats and the settings keep, and back.
std::string PathToBytes(const fs::path& path);
fs::path PathFromBytes(std::string_view bytes);

}  // namespace tw
