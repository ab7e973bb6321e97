#pragma once
// Finding files by a name pattern with the wildcards '*' and '?', compared without regard to case.

#include <filesystem>
#include <string_view>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

class Progress;

bool MatchesWildcard(std::string_view name, std::string_view pattern);

// Appends to `paths` every entry of `folder` whose name matches `pattern`, in name order; a
// matching folder is searched the same way first (its matches come before it) and, when
// `includeFolders` is set, listed too. Links to folders are listed but not searched, so a link
// cannot lead the search in circles. Stops before the next entry once `progress` (may be null) is
// cancelled, with the paths found so far.
void CollectMatches(const fs::path& folder, std::string_view pattern, std::vector<fs::path>& paths,
                    bool includeFolders, const Progress* progress = nullptr);
// The same, appending the directory entries, which keep the kind of file the listing gave.
void CollectMatches(const fs::path& folder, std::string_view pattern, std::vector<fs::directory_entry>& entries,
                    bool includeFolders, const Progress* progress = nullptr);

}  // namespace tw
