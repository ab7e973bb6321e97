#pragma once
// Renaming of Game Mode 1 resources for the slot a game package is installed into. Packages are
// built with the names of Game Mode 1; slots 2 and 3 keep their own copies under other names.

#include <string>
#include <string_view>

namespace tw {

// The file-name rules: the Game Mode 1 token and its replacements for game modes 1, 2 and 3.
//   Sttff:  "STTFF0"   "STTFF1"   "STTFF2"
//   Dicdat: "DICDAT_A" "DICDAT_B" "DICDAT_C"
//   Eobj:   "EOBJ_A"   "EOBJ_B"   "EOBJ_C"
enum class RenameRule { Sttff, Dicdat, Eobj };

// The member path `path` (backslash-separated; '/' also separates) with every occurrence of the
// rule's Game Mode 1 token in its file name replaced, case-sensitively, by the token of
// `gameMode`. Folders are never changed, a drive part ("X:") is left out, and game modes other
// than 1, 2 and 3 change nothing else.
std::string RenameForGameMode(std::string_view path, RenameRule rule, int gameMode);

// An ODA member name for `gameMode` 1, 2 or 3: made lower case (ASCII), then for each token
// "game1", "game0", "dx0", "dy0", "dz0", "tx0", "ty0", "tz0", "px0", "py0", "pz0", "nx0", "ny0",
// "nz0" in that order, the digit of its first two occurrences set to the game mode's. Any other
// game mode (0: no game mode) returns the name unchanged.
std::string RenameMemberForGameMode(std::string_view name, int gameMode);

}  // namespace tw
