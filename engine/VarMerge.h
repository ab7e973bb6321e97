#pragma once
// The merge of one package change list into the working copy of a variable file, as the
// installation engine runs it for FVAR (action 13), GVAR (14) and RVAR (15).

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

// How one of the three variable files is stored.
struct VarFileForm {
    std::string_view name;  // file name on the media, in ZEPH-Q\APP\DATA\P\ .
    int count;              // number of variables
    std::string_view tag;
    bool scrambled;
};

inline constexpr VarFileForm kFvarForm{"FVAR", 64, "FVAR", false};
inline constexpr VarFileForm kGvarForm{"GVAR", 128, "GVAR", true};
inline constexpr VarFileForm kRvarForm{"RVAR", 32, "RVAR", true};

// Loads `workingFile` in its form, applies the change list `changeList` with `gameMode` (0 for
// FVAR and GVAR, the package's game mode for RVAR) and saves the result over `workingFile`. A
// working file that does not exist is merged as all-zero variables. Whenever the merge cannot
// go on, the working file is left as it is, so that nothing replaces the values it holds:
//  - VarFile::kCheckFailed: the working file fails its check (a scrambled one whose bytes do not
//    XOR to 0, a plain one with a foreign tag);
//  - VarFile::kRejected: the change list is missing, has a foreign tag or is too short;
//  - VarFile::kFailed: the working file or the change list is there but cannot be read;
//  - VarFile::kCannotCreate: the result cannot be written.
// `error` tells why for kFailed and kCannotCreate. 0 when the result was saved.
int MergeVarFile(const VarFileForm& form, const fs::path& workingFile, const fs::path& changeList, int gameMode,
                 std::error_code& error);

}  // namespace tw
