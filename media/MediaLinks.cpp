/*
 * Walks the media tree depth first and returns the first entry whose status is a link, recursing
 * only into folders that are not links. A walk deeper than kMaxDepth or longer than kMaxEntries
 * returns the path where it stopped, so the caller treats that tree as holding a link.
 */
#include "media/MediaLinks.h"

#include "platform/LinkStatus.h"
#include "platform/Paths.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A Flashpod holds a few thousand entries a few folders deep.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxEntries = 200000;

std::optional<fs::path> Search(const fs::path& folder, int depth, std::size_t& seen) {
    // Past the depth limit, the folder itself is returned.
    if (depth > kMaxDepth) return folder;
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        // The count is shared across the whole walk rather than kept per folder.
        if (++seen > kMaxEntries) return entry.path();
        const auto status = LinkStatus(entry.path(), error);
        // A link is reported before the folder test, so it is never descended into.
        if (fs::is_symlink(status)) return entry.path();
        if (fs::is_directory(status))
            if (auto link = Search(entry.path(), depth + 1, seen)) return link;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> FindLinkBelow(const fs::path& root) {
    std::size_t seen = 0;
    return Search(root, 0, seen);
}

}  // namespace tw
