#pragma once
// The program's picture of one Flashpod: where it is, which versions it carries, how much room is
// left, which Custom Data it holds and what the user has changed. The window and the CLI drive
// the same object; it never opens a window itself (messages go through CurrentMessages()).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "library/CapacityTable.h"
#include "engine/CustomDataPackage.h"
#include "library/PackageScan.h"
#include "media/MediaDisplay.h"
#include "media/MediaEntry.h"

namespace tw {

namespace fs = std::filesystem;

// Which area of the media side holds the selection when the user removes an entry.
struct MediaSelection {
    std::optional<int32_t> treeItemValue;  // value of the selected tree item
    int selectedGameList = 0;              // 1 to 3 when that game mode list holds the selection
    int32_t dragTreeValue = -1;            // value of the tree item being dragged, -1 for none

    static MediaSelection Tree(int32_t value) { return {value, 0, -1}; }
    static MediaSelection GameList(int list) { return {std::nullopt, list, -1}; }
    static MediaSelection Drag(int32_t value) { return {std::nullopt, 0, value}; }
};

class CVolumeEjector;

class CMediaModel {
public:
    // --- configuration, set at start-up
    int programRegion = 3;  // 2 or 3
    int uiLanguage = 3;     // 2 for the Japanese interface, else 3
    CapacityTable capacity;  // read from the program data folder (platform/ProgramData.h)

    // --- the open media
    fs::path mediaPath;   // the media root of the open media; empty until one was opened
    fs::path tempFolder;  // the private work folder of writes, with a trailing separator
    uint16_t soulVersion = 0;
    uint16_t customVersion = 0;
    uint16_t customVersionExtra = 0;
    uint16_t regionCode = 0;
    bool inheActive = false;
    MediaEntryList savedList;
    MediaEntryList workingList;

    // --- units, recomputed by every redisplay
    int32_t freeCustomUnits = 0;
    int32_t freeFpUnits = 0;
    int32_t maxSpLevel = -1;
    std::string freeUnitsText;

    // --- what the media side of the form shows
    fs::path drivePath;           // the drive path box
    std::string label;            // the label above the contents tree
    std::string freeSpaceText;    // "Space Remaining :<n> byte"
    std::string mediaStatusText;  // the About box's media status
    uint16_t customVersionAtOpen = 0;
    bool mediaLoaded = false;
    bool mediaControlsEnabled = false;
    bool editCommandsEnabled = false;
    MediaDisplay display;
    // Called after every redisplay, so the window can redraw the package list against the new
    // free units.
    std::function<void()> displayChanged;

    // --- the write
    fs::path customDataFolder;  // saved as CusPath after a successful write
    bool writing = false;       // a write is running: no second write and no edits meanwhile
    // Every media file that was not read-only when the write began.
    std::vector<fs::path> writableMediaFiles;
    // The eject service; the platform's own when not set.
    CVolumeEjector* ejector = nullptr;

    // Makes the private work folder below `temporaryRoot` (leftovers of an earlier run are
    // deleted) and remembers it in tempFolder; false, with tempFolder empty, when none can be made.
    bool PrepareTempFolder(const fs::path& temporaryRoot);

    // The drive button after the folder chooser: refuses a root with extra entries, opens the
    // media and takes `drivePath` as the drive path. 0, or nonzero after the message was shown.
    int OpenDrive(const fs::path& drivePath);
    // Validates and reads the media at `drivePath` in the fixed order, showing the message of the
    // first check that fails. 0, or nonzero after the message was shown.
    int OpenMedia(const fs::path& drivePath);
    // True when the root holds an entry other than ZEPH-Q and FLASHPOD.IND.
    static bool HasExtraRootFiles(const fs::path& drivePath);
    // True when the volume has at most 10000 allocation units; sets freeSpaceText.
    bool CheckMediaFormat(const fs::path& drivePath);

    // Appends a working entry for the package (or marker) file; a game package takes the slot of
    // `gameMode`. Every working entry of the same type is hidden (HIDE_DELETE_ITEM).
    void AddEntry(const fs::path& packagePath, int gameMode, int32_t editState);
    // True when the package's header type begins with "PLAYMODE".
    static bool IsGamePackage(const fs::path& packagePath);
    // Units of the INHE deletion marker held back while inheActive; 0 and 0 otherwise.
    std::pair<int32_t, int32_t> HeldBackUnits() const;
    void RecomputeUnits();
    // Rebuilds `display` from the working list (with placeholders when asked) and recomputes the
    // units.
    void RefreshLists(bool placeholders);

    // True when the package of `row` cannot be assigned now (also greys the row).
    bool CannotFit(const PackageEntry& row) const;
    // Assigns the package of the selected row. `gameMode` 0 asks `chooseGameMode` for a game
    // package (0 from it cancels); 1 to 3 assign to that game mode. True when the package was
    // assigned.
    bool AssignSelectedPackage(const PackageEntry* selectedRow, int gameMode,
                               const std::function<int()>& chooseGameMode);
    // The trash: removes the entry the selection names and queues the deletion markers it needs.
    void RemoveSelectedEntry(const MediaSelection& selection);
    void Undo();
    void ResetMediaSide();
    void EnableMediaControls(bool on);
    void EnableEditCommands(bool on);

    // "Write": checks, confirmation, the engine, the copy onto the media, CUS.CFG, the re-read, the
    // saved paths, the eject question and the clean-up. 0 when the edits reached the media;
    // nonzero when a check stopped the write or the write failed (the message was shown, the
    // media is as it was and the edits stay pending).
    int WriteToMedia();
    // Hands the working list to the engine in the order of installation. 0, or nonzero after the
    // engine refused a package or failed (its message shown).
    int RunEngine(CustomDataPackage& engine);
    // Deletes what the engine asked for and copies the staging tree onto the media. 0 or -1.
    int CopyStagingToMedia(const std::vector<std::string>& deletions);
    // The saved list becomes what is now on the media; the working list is emptied.
    void CommitWorkingList();

    // The three words of the CUSTOM version file, for the package acceptance test.
    MediaVersions Versions() const { return {customVersion, regionCode, customVersionExtra}; }

private:
    void QueueDeletionMarker(int typeNumber);
    fs::path InheMarkerPath() const;
};

}  // namespace tw
