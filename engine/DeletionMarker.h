#pragma once
// The deletion marker packages that the program ships per slot type and CUSTOM version, in
// COMMON\DATA<v>\ below the program data folder. Installing one takes a slot type back to its
// state without Custom Data.

#include <filesystem>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

// The marker file name of slot type `typeNumber` ("DELBG.DAT" for 1 ... "DELS2.DAT" for 23); empty
// for 13 and for numbers outside 1..23. The three game slots (2, 3, 4) share "DELGM.DAT".
std::string_view DeletionMarkerFileName(int typeNumber);

// The path of the marker file of `typeNumber` for CUSTOM version `customVersion` when that file
// exists and can be read, else an empty path. The folders and the file are found without regard
// to case. For type numbers 2, 3 and 4 `gameMode` is set to 1, 2 and 3 (the slot the marker is
// applied to); otherwise it is not touched.
fs::path FindDeletionMarker(int typeNumber, int customVersion, int& gameMode);

}  // namespace tw
