#pragma once
// The program data folder: the capacity files (COMMON\DATA<v>.CFG), the deletion markers
// (COMMON\DATA<v>\DEL*.DAT), the animation and the sample Custom Data folder. It is the
// executable's folder when that holds COMMON, else the installed data folder
// (<prefix>/share/tailwright); a folder set with SetProgramDataFolder (the CLI's --data-dir)
// overrides both.

#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

// The folder of the running executable, with a trailing separator; empty when it cannot be had.
fs::path ExecutableFolder();

// The program data folder with a trailing separator.
fs::path ProgramDataFolder();

// Overrides the program data folder for the rest of the run; an empty path ends the override.
void SetProgramDataFolder(const fs::path& folder);

}  // namespace tw
