#pragma once
// The merge of an archive a package brings into the working copy of a media archive.

#include "engine/OdaArchive.h"

namespace tw {

// Merges `incoming` into `existing`:
//  1. every member of `incoming` is renamed for `gameMode` (RenameMemberForGameMode; game mode 0
//     keeps the names);
//  2. each member of `existing`, in its order, whose name equals, byte for byte, the name of a
//     member of `incoming` becomes a copy of the first such member;
//  3. the members of `incoming` that replaced none are appended in their order.
// So the media's members keep their places, and members of the same name replace them.
// False, changing neither archive, when a member of `incoming` needs another name for the game
// mode but its name fills the whole name field (no NUL byte), so that it cannot take one: merged
// under its Game Mode 1 name it would replace another slot's resource.
bool MergeOdaMembers(OdaArchive& existing, OdaArchive& incoming, int gameMode);

}  // namespace tw
