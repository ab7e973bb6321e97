#pragma once
// The edits of one open media: the saved list (what the media holds) and the working list (what it
// will hold once written), the units they leave free, and the display model the window draws from
// the working list. Assignments, removals and Undo change only the working list; nothing here
// touches the media.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "library/CapacityTable.h"
#include "library/PackageScan.h"
#include "media/MediaDisplay.h"
#include "media/MediaEntry.h"

namespace tw {

namespace fs = std::filesystem;

class Messages;

// What the session needs to know of the program and the open media.
struct SessionContext {
    const CapacityTable* capacity = nullptr;  // never null once set up
    int uiLanguage = 3;                       // 2 for the Japanese interface
    uint16_t customVersion = 0;
    bool inheActive = false;
};

class EditSession {
public:
    void SetContext(const SessionContext& context) { context_ = context; }
    const SessionContext& context() const { return context_; }

    // Starts from `saved` (what the media holds) and `working` (its edited copy; after an open the
    // same list), and redisplays.
    void Begin(MediaEntryList saved, MediaEntryList working, bool placeholders);
    // Empties both lists and redisplays without placeholders; the units read zero.
    void Clear();

    // Appends a working entry for the package (or deletion marker) file; a game package takes the
    // slot of `gameMode`. Every working entry of the same type is hidden (HIDE_DELETE_ITEM).
    void AddEntry(const fs::path& packagePath, int gameMode, int32_t editState);
    // The unit check of an assignment, then AddEntry as ADD_ITEM and a redisplay. False, after
    // "There are insufficient Custom Units available." or "... FP Units ...", when it does not fit.
    bool Assign(const PackageEntry& row, int gameMode, Messages& messages);
    // The unit check alone: false, after the message, when the row's units are not free.
    bool CheckUnits(const PackageEntry& row, Messages& messages) const;
    // Removes the entry an item value names (see MediaSelection) and queues the deletion markers
    // it needs, then redisplays. False, changing nothing, for a placeholder, no entry, an SP entry,
    // or a media version the capacity table does not know (the message shown).
    bool Remove(int32_t itemValue, Messages& messages);
    // The working list becomes the saved list again.
    void Undo();

    // Rebuilds the display from the working list and recomputes the units.
    void Refresh(bool placeholders);
    // True when the package of `row` cannot be assigned now (the window greys the row).
    bool CannotFit(const PackageEntry& row) const;
    // True for an SP package below the SP level of the entries shown.
    bool BelowSpLevel(const PackageEntry& row) const;
    // The saved list as it stands once the working list is on the media.
    MediaEntryList Committed() const;

    const MediaEntryList& savedList() const { return saved_; }
    const MediaEntryList& workingList() const { return working_; }
    const MediaDisplay& display() const { return display_; }
    int32_t freeCustomUnits() const { return freeCustomUnits_; }
    int32_t freeFpUnits() const { return freeFpUnits_; }
    int32_t maxSpLevel() const { return maxSpLevel_; }
    // "<custom>/<fp>", or "<custom>/---" for a media of CUSTOM version 1.
    const std::string& freeUnitsText() const { return freeUnitsText_; }

private:
    std::pair<int32_t, int32_t> HeldBackUnits() const;
    void RecomputeUnits();
    void SetUnits(int32_t custom, int32_t fp);
    void QueueDeletionMarker(int typeNumber);
    MediaEntry* EntryOf(int32_t itemValue);

    SessionContext context_;
    MediaEntryList saved_, working_;
    MediaDisplay display_;
    int32_t freeCustomUnits_ = 0;
    int32_t freeFpUnits_ = 0;
    int32_t maxSpLevel_ = -1;
    std::string freeUnitsText_;
};

// True when the package's header type begins with "PLAYMODE".
bool IsGamePackage(const fs::path& packagePath);

}  // namespace tw
