#include "engine/OdaMerge.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameModeRename.h"

namespace tw {

void MergeOdaMembers(OdaArchive& existing, OdaArchive& incoming, int gameMode) {
    if (gameMode != 0) {
        for (std::size_t j = 0; j < incoming.MemberCount(); ++j) {
            // The renaming keeps a name's length, so the new name always fits.
            incoming.SetMemberName(j, RenameMemberForGameMode(incoming.MemberName(j), gameMode));
        }
    }

    // The first member of `incoming` for each name.
    std::unordered_map<std::string_view, std::size_t> firstByName;
    for (std::size_t j = 0; j < incoming.MemberCount(); ++j) firstByName.try_emplace(incoming.MemberName(j), j);

    std::vector<bool> used(incoming.MemberCount(), false);
    for (std::size_t i = 0; i < existing.MemberCount(); ++i) {
        auto found = firstByName.find(existing.MemberName(i));
        if (found == firstByName.end()) continue;
        existing.ReplaceMember(i, incoming, found->second);
        used[found->second] = true;
    }
    for (std::size_t j = 0; j < incoming.MemberCount(); ++j) {
        if (!used[j]) existing.AppendMember(incoming, j);
    }
}

}  // namespace tw
