// The edit session: slots, units, assignments, removals, Undo.

#include "media/EditSession.h"

#include <algorithm>
#include <cstdint>

#include "engine/CustomDataPackage.h"
#include "engine/DeletionMarker.h"
#include "engine/PackageTypes.h"
#include "media/MediaTypes.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace tw {

// Reads only the package header and answers from it.
bool IsGamePackage(const fs::path& packagePath) {
    CustomDataPackage package;
    package.ReadHeader(packagePath);
    return package.IsGamePackage();
}

// Both lists are taken over by move; the redisplay then gives every working entry its display
// index and recomputes the free units and the SP level.
void EditSession::Begin(MediaEntryList saved, MediaEntryList working, bool placeholders) {
    saved_ = std::move(saved);
    working_ = std::move(working);
    Refresh(placeholders);
}

// The redisplay computes free units from the empty list, so SetUnits below has to run after it to
// make them read zero.
void EditSession::Clear() {
    saved_ = {};
    working_ = {};
    Refresh(false);
    // No media: nothing is free, in the form the version selects.
    SetUnits(0, 0);
    maxSpLevel_ = -1;
}

// A game package's header type is replaced by "PLAYMODE" plus the chosen mode, so the slot follows
// `gameMode` and not the header: a package whose type is game 2, assigned to mode 3, becomes
// "PLAYMODE3".
void EditSession::AddEntry(const fs::path& packagePath, int gameMode, int32_t editState) {
    CustomDataPackage package;
    package.ReadHeader(packagePath);
    std::string type = package.TypeKeyword();
    if (GameModeOf(type) != 0) type = "PLAYMODE" + std::to_string(gameMode);

    // Hiding same-type entries leaves at most one visible entry per slot, and HIDE_DELETE_ITEM
    // makes CountsUnits false, so the replaced entry's units are freed at the next redisplay.
    for (auto& entry : working_.entries)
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
    // The new entry is appended last; it gets its display index only at the next Refresh.
    working_.entries.push_back(std::move(entry));
}

bool EditSession::CheckUnits(const PackageEntry& row, Messages& messages) const {
    // The free units already hold back INHE's units and count every entry that takes some; the
    // row's own units are checked against them, FP Units too for a package of version 1.
    if (freeCustomUnits_ < row.customUnits) {
        messages.Show(kTextInsufficientCustomUnits);
        return false;
    }
    if (freeFpUnits_ < row.fpUnits) {
        messages.Show(kTextInsufficientFpUnits);
        return false;
    }
    return true;
}

// CheckUnits reads the free units of the last redisplay; the Refresh after AddEntry updates them
// and the display indices that later item values point at.
bool EditSession::Assign(const PackageEntry& row, int gameMode, Messages& messages) {
    if (!CheckUnits(row, messages)) return false;
    AddEntry(row.filePath, gameMode, ADD_ITEM);
    Refresh(true);
    return true;
}

// FindDeletionMarker also sets the game mode a game marker belongs to. An empty path means no
// marker for this type and version, and nothing is queued. A marker in state HIDE_ADD_DEL_ITEM is
// never drawn and never counts units.
void EditSession::QueueDeletionMarker(int typeNumber) {
    int gameMode = 0;
    fs::path marker = FindDeletionMarker(typeNumber, context_.customVersion, gameMode);
    if (!marker.empty()) AddEntry(marker, gameMode, HIDE_ADD_DEL_ITEM);
}

// The low 16 bits of an item value are the entry's position at the last Refresh: 65541 (state 1,
// index 5) finds the sixth entry.
MediaEntry* EditSession::EntryOf(int32_t itemValue) {
    for (auto& entry : working_.entries)
        if (entry.displayIndex == EntryIndexOf(itemValue)) return &entry;
    return nullptr;
}

bool EditSession::Remove(int32_t itemValue, Messages& messages) {
    if (itemValue < 0 || IsPlaceholderValue(itemValue)) return false;
    MediaEntry* target = EntryOf(itemValue);
    // Nothing to remove when the item names no entry, and SP entries cannot be removed.
    if (!target || TypeImage(target->typeName) == kSpImage) return false;
    if (!context_.capacity->IsKnownVersion(context_.customVersion)) {
        messages.Show(kTextMustUpdate);
        return false;
    }
    // The target is hidden before the scan below, so removing the last counting entry of type 2 to
    // 4 leaves no game behind.
    target->editState = HIDE_DELETE_ITEM;
    const int typeNumber = TypeNumber(target->typeName);

    // A media of CUSTOM version 1 needs a marker of its own once no game is left on it.
    if (context_.customVersion == 1) {
        bool gameLeft = false;
        for (const auto& entry : working_.entries) {
            int number = TypeNumber(entry.typeName);
            if (number >= 2 && number <= 4 && CountsUnits(entry.editState)) gameLeft = true;
        }
        if (!gameLeft) QueueDeletionMarker(kNoGameMarkerNumber);
    }
    // Markers are appended in this order: the no-game marker, INHE's, then the removed type's own.
    // Each one hides the working entries of its type.
    if (context_.inheActive) QueueDeletionMarker(kInheTypeNumber);
    QueueDeletionMarker(typeNumber);
    Refresh(true);
    return true;
}

// Unsaved additions and removals, queued markers included, are dropped. The display indices are
// renumbered.
void EditSession::Undo() {
    working_ = saved_;
    Refresh(true);
}

// Entries are copied, so the working list is untouched. ADD_ITEM entries become DEFAULT_ITEM and
// stay. Cancelled, deleted and hidden entries and markers are left out.
MediaEntryList EditSession::Committed() const {
    MediaEntryList committed;
    committed.headerText = saved_.headerText;
    for (auto entry : working_.entries) {
        if (entry.editState == ADD_ITEM) entry.editState = DEFAULT_ITEM;
        if (entry.editState == DEFAULT_ITEM) committed.entries.push_back(std::move(entry));
    }
    return committed;
}

// Only with INHE active: the units in the header of INHE's deletion marker. A marker that cannot
// be opened holds nothing back.
std::pair<int32_t, int32_t> EditSession::HeldBackUnits() const {
    if (!context_.inheActive) return {0, 0};
    int unused = 0;
    CustomDataPackage marker;
    if (marker.ReadHeader(FindDeletionMarker(kInheTypeNumber, context_.customVersion, unused)) == kPackageCannotOpen)
        return {0, 0};
    return {marker.CustomUnits(), marker.FpUnits()};
}

// Custom 12 and FP 3 give "12/3", or "12/---" on a media of CUSTOM version 1.
void EditSession::SetUnits(int32_t custom, int32_t fp) {
    freeCustomUnits_ = custom;
    freeFpUnits_ = fp;
    freeUnitsText_ = std::to_string(custom) + "/" + (context_.customVersion == 1 ? "---" : std::to_string(fp));
}

namespace {

// Units come from CUS.CFG and package headers: summed wide, and what is shown stays within 32 bits.
int32_t Clamped(int64_t units) {
    // A negative balance (more used than the capacity) is kept as it is; only values beyond 32
    // bits are cut.
    return static_cast<int32_t>(std::clamp<int64_t>(units, INT32_MIN, INT32_MAX));
}

}  // namespace

// The SP level is taken from visible SP entries only (states below HIDE_ADD_ITEM). Free units are
// capacity minus used minus held back: a capacity of 100, 60 used and 10 held leave 30.
void EditSession::RecomputeUnits() {
    maxSpLevel_ = -1;
    int64_t usedCustom = 0, usedFp = 0;
    for (const auto& entry : working_.entries) {
        if (entry.editState < HIDE_ADD_ITEM && TypeImage(entry.typeName) == kSpImage && entry.spLevel > maxSpLevel_)
            maxSpLevel_ = entry.spLevel;
        if (CountsUnits(entry.editState)) {
            usedCustom += entry.customUnits;
            usedFp += entry.fpUnits;
        }
    }
    auto [heldCustom, heldFp] = HeldBackUnits();
    const CapacityTable& capacity = *context_.capacity;
    SetUnits(Clamped(int64_t{capacity.MaxCustomUnits(context_.customVersion)} - usedCustom - heldCustom),
             Clamped(int64_t{capacity.MaxFpUnits(context_.customVersion)} - usedFp - heldFp));
}

// For a version 1 row only Custom Units are compared; any other row needs both kinds free.
bool EditSession::CannotFit(const PackageEntry& row) const {
    bool cannot = row.customVersion == 1 ? freeCustomUnits_ < row.customUnits
                                         : freeCustomUnits_ < row.customUnits || freeFpUnits_ < row.fpUnits;
    return cannot || BelowSpLevel(row);
}

// A row at the shown level still fits: with level 3 shown, level 2 is greyed and level 3 is not.
// With no SP entry shown the level is -1, so no row is below it.
bool EditSession::BelowSpLevel(const PackageEntry& row) const {
    return row.typeCode == kSpTypeCode && maxSpLevel_ > row.spLevel;
}

}  // namespace tw
