/*
 * Fills a media model the way the window does at start. The region comes from --region, or else is
 * 2 when the ID setting reads "2" and 3 otherwise. The language comes from --language, or else is
 * 2 for a JP build and 3 otherwise. The Custom Data folder is read from the settings, and the
 * capacity table is loaded from the program data folder.
 */
#include "cli/ModelSetup.h"

#include "cli/CommandLine.h"
#include "library/CapacityTable.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "platform/qt/Settings.h"

namespace tw::cli {

void SetUpModel(CMediaModel& model) {
    const GlobalOptions& options = Options();
    std::string id;
    ReadSetting(kSettingsKey, kSettingId, id);
    model.programRegion = options.region.value_or(id == "2" ? 2 : 3);
    model.uiLanguage = options.language.value_or(Text(kTextBuildLanguage) == "JP" ? 2 : 3);
    std::string folder;
    ReadSetting(kSettingsKey, kSettingCusPath, folder);
    model.customDataFolder = folder;
    LoadCapacityTable(ProgramDataFolder(), model.capacity);
}

}  // namespace tw::cli
