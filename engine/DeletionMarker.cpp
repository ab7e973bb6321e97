/*
 * Maps a slot type number to its deletion marker file name and finds that file for a CUSTOM
 * version below the program data folder. For example, type 3 with version 2 looks for
 * COMMON\DATA2\DELGM.DAT and sets the game mode to 2.
 */
#include "engine/DeletionMarker.h"

#include <optional>
#include <string>

#include "platform/FileHelpers.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"

namespace tw {

std::string_view DeletionMarkerFileName(int typeNumber) {
    static constexpr std::string_view kNames[] = {
        "",          "DELBG.DAT", "DELGM.DAT", "DELGM.DAT", "DELGM.DAT", "DELDA.DAT", "DELVN.DAT", "DELSI.DAT",
        "DELAL.DAT", "DELSO.DAT", "DELEM.DAT", "DELES.DAT", "DELEO.DAT", "",          "DELTD.DAT", "DELRW.DAT",
        "DELSB.DAT", "DELTA.DAT", "DELMO.DAT", "DELGE.DAT", "DELGF.DAT", "DELGT.DAT", "DELIN.DAT", "DELS2.DAT",
    };
    if (typeNumber < 0 || typeNumber >= static_cast<int>(std::size(kNames))) return {};
    return kNames[typeNumber];
}

fs::path FindDeletionMarker(int typeNumber, int customVersion, int& gameMode) {
    // Set before the name is looked up, so it changes even when no marker is found.
    if (typeNumber >= 2 && typeNumber <= 4) gameMode = typeNumber - 1;
    std::string_view name = DeletionMarkerFileName(typeNumber);
    if (name.empty()) return {};
    std::string relative = "COMMON\\DATA" + std::to_string(customVersion) + "\\" + std::string(name);
    std::optional<fs::path> path = ResolveBelow(ProgramDataFolder(), relative);
    if (!path || !FileExists(*path)) return {};
    return *path;
}

}  // namespace tw
