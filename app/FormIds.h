#pragma once
// The ids of the main form's controls. Each control carries its id as its object name (for
// example "1019"), which the layout table, the tests and accessibility tools use to find it.

#include <cstdint>

namespace tw::app {

enum FormId : int32_t {
    kIdBanner = 1036,
    kIdMediaGroup = 1030,
    kIdMediaLabel = 1022,
    kIdDrivePathLabel = 1054,
    kIdDrivePath = 1007,
    kIdDriveButton = 1010,
    kIdTreeLabel = 1051,
    kIdMediaTree = 1012,
    kIdGameModeLabel = 1032,
    kIdSlot1 = 1033,
    kIdSlot2 = 1034,
    kIdSlot3 = 1035,
    kIdGameMode1 = 1020,
    kIdGameMode2 = 1023,
    kIdGameMode3 = 1016,
    kIdFreeUnitsLabel = 1046,
    kIdFreeUnits = 1045,
    kIdWrite = 1019,
    kIdUndo = 1024,
    kIdTrash = 1004,
    kIdAdd = 1009,
    kIdLibraryGroup = 1052,
    kIdFolderLabel = 1049,
    kIdFolderBox = 1015,
    kIdBrowse = 1002,
    kIdPackageListLabel = 1047,
    kIdPackageList = 1011,
    kIdDescriptionLabel = 1050,
    kIdDescription = 1044,
    kIdDebug = 1028,
};

}  // namespace tw::app
