// Assignments, removals, Undo and the enabled states of the media side.

#include "engine/DeletionMarker.h"
#include "media/MediaModel.h"
#include "media/MediaTypes.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace tw {
namespace {
constexpr int kCustomVersionOneGameMarker = 14;
constexpr int kInheTypeNumber = 22;
}  // namespace

// Refused while writing, without a media, without a row, or for a greyed row. A game package with
// no valid mode asks chooseGameMode; a missing chooser or an answer outside 1 to 3 cancels.
bool CMediaModel::AssignSelectedPackage(const PackageEntry* row, int gameMode,
                                        const std::function<int()>& chooseGameMode) {
    if (writing || !mediaLoaded || !row || CannotFit(*row)) return false;
    const fs::path& filePath = row->filePath;
    if (IsGamePackage(filePath) && (gameMode < 1 || gameMode > 3)) {
        gameMode = chooseGameMode ? chooseGameMode() : 0;
        if (gameMode < 1 || gameMode > 3) return false;
    }
    // Used units are summed afresh from the working list over the counting states (DEFAULT_ITEM,
    // ADD_ITEM, HIDE_ADD_ITEM). With a capacity of 100, 10 held back and 80 used, a row of 15 is
    // refused, since 90 < 95.
    auto [heldCustom, heldFp] = HeldBackUnits();
    int32_t usedCustom = 0, usedFp = 0;
    for (const auto& entry : workingList.entries) {
        if (entry.editState == DEFAULT_ITEM || entry.editState == ADD_ITEM || entry.editState == HIDE_ADD_ITEM) {
            usedCustom += entry.customUnits;
            usedFp += entry.fpUnits;
        }
    }
    if (capacity.MaxCustomUnits(customVersion) - heldCustom < usedCustom + row->customUnits) {
        CurrentMessages().Show(kTextInsufficientCustomUnits);
        return false;
    }
    if (capacity.MaxFpUnits(customVersion) - heldFp < usedFp + row->fpUnits) {
        CurrentMessages().Show(kTextInsufficientFpUnits);
        return false;
    }
    // Adding, then redisplaying, recomputes indices and units; then Undo becomes available.
    AddEntry(filePath, gameMode, ADD_ITEM);
    RefreshLists(true);
    EnableEditCommands(true);
    return true;
}

void CMediaModel::QueueDeletionMarker(int typeNumber) {
    int gameMode = 0;
    fs::path marker = FindDeletionMarker(typeNumber, customVersion, gameMode);
    if (!marker.empty()) AddEntry(marker, gameMode, HIDE_ADD_DEL_ITEM);
}

// The item value comes from the tree selection first, otherwise from the top item of the selected
// game list, otherwise from the dragged tree item.
void CMediaModel::RemoveSelectedEntry(const MediaSelection& selection) {
    if (writing) return;
    int32_t value = -1;
    if (selection.treeItemValue) {
        value = *selection.treeItemValue;
        if (IsPlaceholderValue(value)) return;
    } else if (selection.selectedGameList >= 1 && selection.selectedGameList <= 3) {
        const auto& list = display.games[selection.selectedGameList - 1];
        if (list.items.empty()) return;
        value = list.items.front().value;
    } else {
        value = selection.dragTreeValue;
    }
    // A game list that shows only its placeholder ends here.
    if (value < 0 || IsPlaceholderValue(value)) return;

    MediaEntry* target = nullptr;
    // The first entry whose display index matches the item value's low 16 bits is taken.
    for (auto& entry : workingList.entries)
        if (!target && entry.displayIndex == EntryIndexOf(value)) target = &entry;
    // Nothing to remove when the item names no entry, and SP entries cannot be removed.
    if (!target || TypeImage(target->typeName) == kSpImage) return;

    if (!capacity.IsKnownVersion(customVersion)) {
        CurrentMessages().Show(kTextMustUpdate);
        return;
    }
    // The entry is hidden before the game scan, so it does not count as a game left on the media.
    target->editState = HIDE_DELETE_ITEM;
    int typeNumber = TypeNumber(target->typeName);

    if (customVersion == 1) {
        bool gameLeft = false;
        for (const auto& entry : workingList.entries) {
            int number = TypeNumber(entry.typeName);
            if (number >= 2 && number <= 4 &&
                (entry.editState == DEFAULT_ITEM || entry.editState == ADD_ITEM || entry.editState == HIDE_ADD_ITEM))
                gameLeft = true;
        }
        if (!gameLeft) QueueDeletionMarker(kCustomVersionOneGameMarker);
    }
    // Markers are queued in this order: the no-game marker, INHE's, then the removed type's own.
    if (inheActive) QueueDeletionMarker(kInheTypeNumber);
    QueueDeletionMarker(typeNumber);
    RefreshLists(true);
    EnableEditCommands(true);
}

void CMediaModel::Undo() {
    if (writing) return;
    // Every unsaved change is dropped, queued markers included, and Undo is disabled again.
    workingList = savedList;
    RefreshLists(true);
    EnableEditCommands(false);
}

void CMediaModel::ResetMediaSide() {
    savedList = MediaEntryList{};
    workingList = MediaEntryList{};
    freeSpaceText.clear();
    label.clear();
    freeUnitsText.clear();
    EnableMediaControls(false);
    EnableEditCommands(false);
    // EnableMediaControls(false) has just cleared mediaLoaded, so this redisplay shows no
    // placeholders.
    RefreshLists(mediaLoaded);
    // The redisplay recomputed the units; the box stays empty.
    freeUnitsText.clear();
}

// Whether the media controls are enabled and whether a media counts as loaded always change
// together; the label is cleared each time.
void CMediaModel::EnableMediaControls(bool on) {
    mediaControlsEnabled = on;
    label.clear();
    mediaLoaded = on;
}

void CMediaModel::EnableEditCommands(bool on) { editCommandsEnabled = on; }

}  // namespace tw
