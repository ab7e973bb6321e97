#include "engine/OdaMerge.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameModeRename.h"

namespace tw {

bool MergeOdaMembers(OdaArchive& existing, OdaArchive& incoming, int gameMode) {
    // The renaming keeps a name's length, so a new name fits wherever the old one left room for
    // its NUL byte. All names are made first, so that a refusal changes nothing.
    std::vector<std::string> renamed;
    renamed.reserve(incoming.MemberCount());
    for (std::size_t j = 0; j < incoming.MemberCount(); ++j) {
        renamed.push_back(RenameMemberForGameMode(incoming.MemberName(j), gameMode));
        if (renamed.back() != incoming.MemberName(j) && renamed.back().size() > OdaArchive::kMaxNameLength) return false;
    }
    for (std::size_t j = 0; j < incoming.MemberCount(); ++j) {
        if (renamed[j] != incoming.MemberName(j)) incoming.SetMemberName(j, renamed[j]);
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
    return true;
}

}  // namespace tw
