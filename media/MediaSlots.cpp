// Slots, units and game modes of the working list.

#include <cstdio>

#include "engine/CustomDataPackage.h"
#include "engine/DeletionMarker.h"
#include "engine/PackageTypes.h"
#include "media/MediaModel.h"
#include "media/MediaTypes.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"

namespace tw {
namespace {

// The slot type number whose deletion marker holds the units that an INHE install keeps back.
constexpr int kInheTypeNumber = 22;

// Only entries in these states use up units on the media, so entries that AddEntry sets to
// HIDE_DELETE_ITEM free theirs.
bool CountsUnits(int32_t state) { return state == DEFAULT_ITEM || state == ADD_ITEM || state == HIDE_ADD_ITEM; }

}  // namespace

void CMediaModel::AddEntry(const fs::path& packagePath, int gameMode, int32_t editState) {
    CustomDataPackage package;
    package.ReadHeader(packagePath);
    std::string type = package.TypeKeyword();
    // A game package takes the slot PLAYMODE<gameMode> given by the caller, not the keyword in its
    // header; for example, gameMode 2 gives PLAYMODE2.
    if (GameModeOf(type) != 0) type = "PLAYMODE" + std::to_string(gameMode);

    // Earlier entries of the same slot are marked as deleted rather than removed, which leaves the
    // entry pushed below as the live one for that type.
    for (auto& entry : workingList.entries)
        if (entry.typeName == type) entry.editState = HIDE_DELETE_ITEM;

    MediaEntry entry;
    entry.typeName = type;
    entry.typeLabelLang2 = package.TypeLabel(2);
    entry.typeLabelOther = package.TypeLabel(3);
    entry.nameLang2 = package.PackageName(2);
    entry.nameOther = package.PackageName(3);
    entry.sourcePath = packagePath;
    entry.editState = editState;
    entry.customUnits = package.CustomUnits();
    entry.fpUnits = package.FpUnits();
    entry.spLevel = package.SpLevel();
    entry.rvarSkipFlag = package.RvarSkipFlag();
    workingList.entries.push_back(std::move(entry));
}

bool CMediaModel::IsGamePackage(const fs::path& packagePath) {
    CustomDataPackage package;
    package.ReadHeader(packagePath);
    return package.TypeKeyword().starts_with("PLAYMODE");
}

fs::path CMediaModel::InheMarkerPath() const {
    int unused = 0;
    // The marker exists only as a file; FindDeletionMarker gives its path when it can be read.
    return FindDeletionMarker(kInheTypeNumber, customVersion, unused);
}

std::pair<int32_t, int32_t> CMediaModel::HeldBackUnits() const {
    if (!inheActive) return {0, 0};
    CustomDataPackage marker;
    // An INHE marker that cannot be opened holds back nothing.
    if (marker.ReadHeader(InheMarkerPath()) == kPackageCannotOpen) return {0, 0};
    return {marker.CustomUnits(), marker.FpUnits()};
}

void CMediaModel::RecomputeUnits() {
    maxSpLevel = -1;
    int32_t usedCustom = 0, usedFp = 0;
    for (const auto& entry : workingList.entries) {
        // Only entries whose state is below HIDE_ADD_ITEM count toward maxSpLevel, which stays -1
        // when no such SP entry exists.
        if (entry.editState < HIDE_ADD_ITEM && TypeImage(entry.typeName) == kSpImage && entry.spLevel > maxSpLevel)
            maxSpLevel = entry.spLevel;
        if (CountsUnits(entry.editState)) {
            usedCustom += entry.customUnits;
            usedFp += entry.fpUnits;
        }
    }
    auto [heldCustom, heldFp] = HeldBackUnits();
    // Free units are the version's capacity minus the units used and held back. For example, 100 −
    // 70 − 10 gives 20, and the result can go negative.
    freeCustomUnits = capacity.MaxCustomUnits(customVersion) - usedCustom - heldCustom;
    freeFpUnits = capacity.MaxFpUnits(customVersion) - usedFp - heldFp;
    // A media of CUSTOM version 1 shows only custom units, for example "20/---".
    freeUnitsText = std::to_string(freeCustomUnits) + "/" + (customVersion == 1 ? "---" : std::to_string(freeFpUnits));
}

bool CMediaModel::CannotFit(const PackageEntry& row) const {
    // With the media controls off, no row is refused.
    if (!mediaControlsEnabled) return false;
    bool cannot = row.customVersion == 1 ? freeCustomUnits < row.customUnits
                                         : freeCustomUnits < row.customUnits || freeFpUnits < row.fpUnits;
    // An SP row also cannot fall below the highest SP level already listed; for example, level 2
    // is refused while level 3 is there.
    if (!cannot && row.typeCode == 14) cannot = maxSpLevel > row.spLevel;
    return cannot;
}

}  // namespace tw
