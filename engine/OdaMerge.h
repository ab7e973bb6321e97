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
void MergeOdaMembers(OdaArchive& existing, OdaArchive& incoming, int gameMode);

}  // namespace tw
