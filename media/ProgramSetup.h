#pragma once
// What the program starts from, the same for the window and the command line: the values of the
// settings store, the program's region and interface language that follow from them and from the
// build, and the capacity table of the program data folder.

#include <string>

#include "media/MediaModel.h"
#include "platform/qt/Settings.h"

namespace tw {

struct ProgramSetup {
    std::string drivePath;         // FpPath: the drive path last written to; empty when never
    std::string customDataFolder;  // CusPath: the Custom Data folder last used; empty when never
    std::string samplePath;        // SamplePath: the sample folder, relative to the program folder
    int programRegion = 3;         // 2 when the ID setting reads exactly "2", else 3
    int uiLanguage = 3;            // 2 when the build's language (text 61249) is "JP", else 3
};

// Reads the setup from `settings`; a value missing from the store keeps its default.
ProgramSetup ReadProgramSetup(const SettingsStore& settings);

// Gives `model` the setup's region and language and the capacity table read from every
// COMMON/DATA*.CFG of the program data folder.
void ConfigureModel(CMediaModel& model, const ProgramSetup& setup);

}  // namespace tw
