/*
 * Matches names against '*' and '?' patterns without regard to case, and gathers matching
 * directory entries recursively. The path overload runs the entry overload and copies out the
 * paths. The entry overload lists one folder, skips names that do not match, searches each
 * matching real folder before it appends that folder, and returns as soon as cancellation is
 * requested.
 */
#include "library/CollectMatches.h"

#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace tw {

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Iterative match with backtracking to the last '*'.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || EqualsNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch after a '*', that star takes one more name character and matching
            // retries; for name "axbyc" and pattern "a*c" the star takes x, b and y until c
            // matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void CollectMatches(const fs::path& folder, std::string_view pattern, std::vector<fs::path>& paths,
                    bool includeFolders, const Progress* progress) {
    std::vector<fs::directory_entry> entries;
    CollectMatches(folder, pattern, entries, includeFolders, progress);
    for (const auto& entry : entries) paths.push_back(entry.path());
}

void CollectMatches(const fs::path& folder, std::string_view pattern, std::vector<fs::directory_entry>& entries,
                    bool includeFolders, const Progress* progress) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        if (CancelRequested(progress)) return;
        std::string name = PathToBytes(entry.path().filename());
        // The name is checked before any recursion, so a folder whose name does not match the
        // pattern is never entered.
        if (!MatchesWildcard(name, pattern)) continue;
        // The kind the listing gave: no further look at the file system for it (a link's target
        // is looked at only for a link).
        const fs::file_type type = ListedType(entry, error);
        const bool link = type == fs::file_type::symlink;
        if (type == fs::file_type::directory) {
            CollectMatches(entry.path(), pattern, entries, includeFolders, progress);
            if (!includeFolders) continue;
        } else if (link && entry.is_directory(error) && !includeFolders) {
            continue;
        }
        entries.push_back(entry);
    }
}

}  // namespace tw
