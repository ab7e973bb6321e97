/*
 * Builds the start-up folder box, in which the program folder joined with the sample path is the
 * first item, and a last-used folder whose text differs, ignoring case, goes before it and becomes
 * current.
 */
#include "library/FolderBox.h"

#include <algorithm>

#include "platform/Paths.h"

namespace tw {

FolderBox FillFolderBox(const fs::path& programFolder, std::string_view samplePath, std::string_view cusPath) {
    FolderBox box;
    box.current = programFolder / PathFromBytes(samplePath);
    box.items.push_back(box.current);
    // Only the sample folder is an item so far, so this asks whether cusPath spells it, e.g.
    // "c:\prog\SAMPLE" against "C:\Prog\sample".
    bool listed = std::any_of(box.items.begin(), box.items.end(),
                              [cusPath](const fs::path& item) { return EqualsNoCase(PathToBytes(item), cusPath); });
    if (!cusPath.empty() && !listed) {
        box.current = PathFromBytes(cusPath);
        box.items.insert(box.items.begin(), box.current);
    }
    return box;
}

}  // namespace tw
