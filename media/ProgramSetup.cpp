/*
 * Builds the startup setup from the settings store and the build's language text, then gives the
 * model its region, its language and a capacity table loaded fresh from the program data folder.
 */
#include "media/ProgramSetup.h"

#include <utility>

#include "library/CapacityTable.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"

namespace tw {

ProgramSetup ReadProgramSetup(const SettingsStore& settings) {
    ProgramSetup setup;
    settings.Read(kSettingFpPath, setup.drivePath);
    settings.Read(kSettingCusPath, setup.customDataFolder);
    settings.Read(kSettingSamplePath, setup.samplePath);
    std::string id;
    settings.Read(kSettingId, id);
    // Only the exact text "2" selects region 2; any other value, a missing setting included, gives
    // 3.
    setup.programRegion = id == "2" ? 2 : 3;
    setup.uiLanguage = Text(kTextBuildLanguage) == "JP" ? 2 : 3;
    return setup;
}

void ConfigureModel(CMediaModel& model, const ProgramSetup& setup) {
    CapacityTable capacity;
    LoadCapacityTable(ProgramDataFolder(), capacity);
    model.Configure(setup.programRegion, setup.uiLanguage, std::move(capacity));
}

}  // namespace tw
