#pragma once
// The program's picture of one Flashpod: where it is, which versions it carries, how much room is
// left, which Custom Data it holds and what the user has changed. The window and the CLI drive
// the same object on their own thread (the owner's thread); it never opens a window itself: what it
// says goes through the `Messages` it was given, questions included.
//
// Long work runs as jobs off the owner's thread: the write (WriteToMedia), the eject that may
// follow it, and the package folder scan. While one runs the model is busy, and every operation
// that would change the media side or the edits is refused without effect; the window greys the
// form while busy() is not Idle. The end of a job is delivered through the owner's event loop.
//
// The model tells its observer once per operation, when its whole state is consistent (lists,
// display, units text, label, enabled states, busy state, status text), and separately of each
// change of the busy state and of the progress of a job.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/CapacityTable.h"
#include "library/PackageScan.h"
#include "media/EditSession.h"
#include "media/MediaDisplay.h"
#include "media/MediaEntry.h"
#include "media/MediaServices.h"
#include "platform/Progress.h"

namespace tw {

namespace fs = std::filesystem;

class Messages;
class JobRunner;
struct EjectResult;

// Which area of the media side holds the selection when the user removes an entry.
struct MediaSelection {
    std::optional<int32_t> treeItemValue;  // value of the selected tree item
    int selectedGameList = 0;              // 1 to 3 when that game mode list holds the selection
    int32_t dragTreeValue = -1;            // value of the tree item being dragged, -1 for none

    static MediaSelection Tree(int32_t value) { return {value, 0, -1}; }
    static MediaSelection GameList(int list) { return {std::nullopt, list, -1}; }
    static MediaSelection Drag(int32_t value) { return {std::nullopt, 0, value}; }
};

enum class BusyState { Idle, Writing, Ejecting, Scanning };

// Results of OpenDrive, OpenMedia and WriteToMedia besides 0.
inline constexpr int kRefused = 1;  // a check refused (its message shown) or the model was busy

class CMediaModel {
public:
    struct Observer {
        std::function<void()> changed;                               // after every operation
        std::function<void(BusyState)> busyChanged;                  // a job started or ended
        std::function<void(const ProgressSnapshot&)> progressChanged;  // a job got on
        std::function<void(int result)> writeFinished;               // 0 when the edits reached the media
        std::function<void(const std::vector<PackageEntry>&)> packagesFound;  // rows of a scan, in order
    };

    // `messages` and `runner` must outlive the model; the thread that creates the model is the
    // owner's thread.
    CMediaModel(Messages& messages, JobRunner& runner, MediaServices services = {});
    ~CMediaModel();
    CMediaModel(const CMediaModel&) = delete;
    CMediaModel& operator=(const CMediaModel&) = delete;

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // --- configuration, set at start-up
    // The program's region (2 or 3), the interface language (2 for Japanese, else 3), and the
    // capacity table read from the program data folder.
    void Configure(int programRegion, int uiLanguage, CapacityTable capacity);
    // The Custom Data folder, saved as CusPath after a successful write.
    void SetCustomDataFolder(const fs::path& folder) { customDataFolder_ = folder; }
    // Makes the private work folder below `temporaryRoot` (leftovers of an earlier run are
    // deleted); false, with no work folder, when none can be made.
    bool PrepareTempFolder(const fs::path& temporaryRoot);
    // Uses `folder` (private, existing) as the work folder.
    void SetTempFolder(const fs::path& folder) { tempFolder_ = folder; }

    // --- the media
    // The drive button after the folder chooser: refuses a root with extra entries, opens the
    // media and takes `drivePath` as the drive path. 0, or kRefused after the message was shown
    // (or, silently, while busy). The drive path stays as it was after any failure.
    int OpenDrive(const fs::path& drivePath);
    // Validates and reads the media at `drivePath` in the fixed order, showing the message of the
    // first check that fails. 0, or kRefused.
    int OpenMedia(const fs::path& drivePath);
    // True when the root holds an entry other than ZEPH-Q and FLASHPOD.IND.
    static bool HasExtraRootFiles(const fs::path& drivePath);
    // True when the root of `drivePath` holds the Flashpod's marker file and platform folder (in
    // any letter case), as a chooser of drives marks it; nothing more is checked.
    static bool HoldsFlashpod(const fs::path& drivePath);
    // The media side back to "no media": lists empty, controls and Write off, units zero.
    void ResetMediaSide();

    // --- the edits
    // Assigns the package of the selected row. `gameMode` 0 asks `chooseGameMode` for a game
    // package (0 from it cancels); 1 to 3 assign to that game mode. A package whose units are not
    // free is refused with the message that says so, before any question; an SP package below
    // the media's SP level silently. True when assigned.
    bool AssignSelectedPackage(const PackageEntry* selectedRow, int gameMode,
                               const std::function<int()>& chooseGameMode);
    // The trash: removes the entry the selection names and queues the deletion markers it needs.
    // True when an entry was removed.
    bool RemoveSelectedEntry(const MediaSelection& selection);
    void Undo();
    // True when the package of `row` cannot be assigned now (the window greys the row).
    bool CannotFit(const PackageEntry& row) const;

    // --- the write
    // "Write": the checks and the confirmation here, then the write as a job; its end (re-read,
    // saved paths, the eject question) follows on the owner's thread, and writeFinished reports
    // the result. 0 when the job started; kRefused when a check stopped it (its message shown),
    // when no valid media is open or while busy (silently).
    int WriteToMedia();
    // Stops a running write while it is not yet committed on the media (the media's own files are
    // untouched until then); once committed, it runs to its end.
    void CancelWrite();
    // How many bytes more the media would have needed, when that stopped the last write.
    uint64_t bytesShort() const { return bytesShort_; }

    // --- the package list
    // Scans `folder` as a job: rows arrive in scan order through packagesFound. 0 when started;
    // kRefused while busy.
    int ScanPackageFolder(const fs::path& folder);
    void CancelScan();
    const std::vector<PackageEntry>& packageRows() const { return packageRows_; }

    // --- state
    BusyState busy() const { return busy_; }
    int programRegion() const { return programRegion_; }
    int uiLanguage() const { return session_.context().uiLanguage; }
    const CapacityTable& capacity() const { return capacity_; }
    const fs::path& customDataFolder() const { return customDataFolder_; }
    const fs::path& tempFolder() const { return tempFolder_; }
    const fs::path& mediaPath() const { return mediaPath_; }
    const fs::path& drivePath() const { return drivePath_; }
    uint16_t soulVersion() const { return soulVersion_; }
    uint16_t customVersion() const { return customVersion_; }
    uint16_t customVersionExtra() const { return customVersionExtra_; }
    uint16_t regionCode() const { return regionCode_; }
    uint16_t customVersionAtOpen() const { return customVersionAtOpen_; }
    bool inheActive() const { return inheActive_; }
    // The three words of the CUSTOM version file, for the package acceptance test.
    MediaVersions Versions() const { return {customVersion_, regionCode_, customVersionExtra_}; }

    const MediaEntryList& savedList() const { return session_.savedList(); }
    const MediaEntryList& workingList() const { return session_.workingList(); }
    const MediaDisplay& display() const { return session_.display(); }
    int32_t freeCustomUnits() const { return session_.freeCustomUnits(); }
    int32_t freeFpUnits() const { return session_.freeFpUnits(); }
    int32_t maxSpLevel() const { return session_.maxSpLevel(); }
    const std::string& freeUnitsText() const { return session_.freeUnitsText(); }
    const std::string& label() const { return label_; }                  // above the contents tree
    const std::string& freeSpaceText() const { return freeSpaceText_; }  // "Space Remaining :<n> byte"
    const std::string& mediaStatusText() const { return mediaStatusText_; }  // the About box's
    bool mediaLoaded() const { return mediaLoaded_; }
    bool mediaControlsEnabled() const { return mediaControlsEnabled_; }
    bool editCommandsEnabled() const { return editCommandsEnabled_; }
    // The last progress of a job.
    ProgressSnapshot progress() const;

private:
    // Steps of OpenMedia, without the notification.
    int ReadMedia(const fs::path& newPath);
    bool CheckMediaFormat(const fs::path& drivePath);
    void ClearMediaSide();
    void EnableMediaControls(bool on);
    void SessionContextChanged();

    // The write's end on the owner's thread, and the eject that may follow it.
    void FinishWrite(int result);
    void StartEject();
    void FinishEject(const EjectResult& result);
    void EndWrite(int result);

    void SetBusy(BusyState state);
    void Notify();
    // A progress reporter whose changes reach the observer on the owner's thread, not more often
    // than a progress bar can show them.
    std::unique_ptr<Progress> MakeJobProgress();

    Messages& messages_;
    JobRunner& runner_;
    MediaServices services_;
    Observer observer_;

    int programRegion_ = 3;
    CapacityTable capacity_;
    fs::path customDataFolder_;
    fs::path tempFolder_;

    fs::path mediaPath_;
    fs::path drivePath_;
    uint16_t soulVersion_ = 0;
    uint16_t customVersion_ = 0;
    uint16_t customVersionExtra_ = 0;
    uint16_t regionCode_ = 0;
    uint16_t customVersionAtOpen_ = 0;
    bool inheActive_ = false;
    EditSession session_;

    std::string label_;
    std::string freeSpaceText_;
    std::string mediaStatusText_;
    bool mediaLoaded_ = false;
    bool mediaControlsEnabled_ = false;
    bool editCommandsEnabled_ = false;

    BusyState busy_ = BusyState::Idle;
    uint64_t bytesShort_ = 0;
    std::shared_ptr<Progress> jobProgress_;
    std::vector<PackageEntry> packageRows_;
    // Guards the owner-thread deliveries of jobs against a model that is gone.
    std::shared_ptr<bool> alive_;
};

}  // namespace tw
