#pragma once
// The merge of one package change list into the working copy of a variable file, as the
// installation engine runs it for FVAR (action 13), GVAR (14) and RVAR (15).

#include <filesystem>
#include <string_view>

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
// missing working file, or a plain one that is rejected, is merged as all-zero variables, and a
// rejected change list changes nothing. A scrambled working file that is present but cannot be
// read (VarFile::kFailed) or fails its check (VarFile::kCheckFailed) is left as it is: its values
// would be lost, so nothing is saved. Otherwise returns the result of VarFile::Save.
int MergeVarFile(const VarFileForm& form, const fs::path& workingFile, const fs::path& changeList, int gameMode);

}  // namespace tw
