#pragma once
// A Custom Data package file (*.ADD, and the deletion marker files, which share the format) and
// the installation engine that carries out its members.
//
// The file, little-endian throughout: a 712-byte header ("CDAT", region and version words, the
// member count, the type keyword, two type labels and two names of 128 bytes each, the unit
// counts), a directory of 144-byte entries (action, member path, size), then the data of each
// member in directory order. Header texts are 8-bit bytes (Shift_JIS or Windows-1252) and are
// handed out as they are stored.
//
// The package side reads the header and extracts the members into the CUS folder below the work
// root. Member paths come from the file and are untrusted: a package whose directory names
// anything outside its work folder, or announces more than the file holds, is refused whole before
// anything is written.
//
// The engine side installs the packages of one write, one after the other, without touching the
// media: files to add or change are built below the work root and staged in its FP folder, a
// mirror of the media root that the caller copies onto the media; the media files to delete are
// listed (MediaDeletions) for the caller to delete before it copies the staging tree. One working
// copy of each media archive and variable file serves the whole write, so that several packages
// merge into the same copy. Calling order: ReportTo; PrepareWorkFolders; set mediaRoot; Extract
// and RunActions for each package; FinishArchives once. When Extract, RunActions or
// FinishArchives fail, the reason has been reported and nothing of the write may reach the media.
// The engine may run on a worker thread: it reports only to the sinks it was handed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/GameModeRename.h"
#include "engine/InstallLayout.h"
#include "engine/PackageDirectory.h"
#include "platform/RegularFile.h"

namespace tw {

class Messages;
class Progress;

namespace fs = std::filesystem;

inline constexpr std::size_t kPackageHeaderSize = 712;

// Results of the package operations (0 is success).
inline constexpr int kPackageCannotOpen = -10;
inline constexpr int kPackageWrongMagic = -13;
inline constexpr int kPackageCancelled = -40;

// A member that was extracted, and what the engine is to do with it.
struct PackageMember {
    std::string name;
    std::int32_t action = 0;
    bool operator==(const PackageMember&) const = default;
};

class CustomDataPackage {
public:
    using Header = std::array<unsigned char, kPackageHeaderSize>;

    // Header all zero, no directory, no members; reports nowhere until ReportTo.
    CustomDataPackage();

    // Where the engine tells the user what went wrong, and where it reports how far it has got
    // (phase Merging: package bytes extracted, archive bytes inflated, written and compressed,
    // each added to the phase's total as it becomes known) and learns that it is to stop.
    void ReportTo(Messages& messages, Progress* progress = nullptr);

    // Reads the header of the package file at `path`. 0; kPackageCannotOpen for an empty path or a
    // file that cannot be opened (the header is left as it was); kPackageWrongMagic when the file
    // does not start with "CDAT" or is shorter than a header. The bytes read stay in the header
    // either way, and the part of the header the file does not hold is zero. `links` as for
    // RegularFile (platform/RegularFile.h).
    int ReadHeader(const fs::path& path, Links links = Links::Follow);

    // Header fields.
    int TypeCode() const;
    // 1 to 3 for the game-mode keywords, else 0; follows the slot override of Extract.
    int GameMode() const;
    // The label and name for language index 2, or the other ones for any other index.
    std::string TypeLabel(int languageIndex) const;
    std::string PackageName(int languageIndex) const;
    int CustomUnits() const;
    int FpUnits() const;
    std::uint16_t RegionWord() const;
    std::int16_t CustomVersion() const;
    std::int16_t CustomVersion2() const;
    std::int32_t MemberCount() const;
    std::uint16_t SpLevel() const;
    std::uint16_t RvarSkipFlag() const;
    std::string TypeKeyword() const;
    // The type keyword begins with "PLAYMODE": the package goes into a game mode slot the user
    // chooses.
    bool IsGamePackage() const { return TypeKeyword().starts_with("PLAYMODE"); }

    // Extracts every member of the package at `packagePath` to workRoot/CUS/<member path>,
    // replacing files of the same path, and lists the members extracted.
    //  - `slotType`: the type keyword of the slot the item occupies. A "PLAYMODE" slot type that
    //    differs from the package's keyword replaces the keyword in memory, so GameMode() gives
    //    the slot's game mode.
    //  - `itemState` 7 (a queued deletion marker) with such a replacement, and a nonzero
    //    `rvarSkipFlag`, passes over the members whose path ends in "RVAR".
    // 0, or kPackageCannotOpen when the package cannot be read, is not a package or is refused
    // (an unsafe or empty member path, a directory or member data the file does not hold: "This
    // Custom Data is invalid." is shown and nothing is extracted), or a member file cannot be
    // written (the system's text; the members done before it stay listed); kPackageCancelled,
    // without a message, when the progress asked to stop. Every call starts with an empty member
    // list, so a failed call leaves nothing of an earlier package to act upon.
    int Extract(const fs::path& packagePath, std::string_view slotType, int itemState, int rvarSkipFlag);

    const Header& header() const { return header_; }
    // The directory of the package last extracted.
    const std::vector<PackageDirectoryEntry>& directory() const { return directory_; }
    // The members extracted by the last Extract, in directory order.
    const std::vector<PackageMember>& members() const { return members_; }

    // The folder the engine works in; Extract writes below its CUS folder and fails while it is
    // empty.
    fs::path workRoot;

    // ---- Installation ----

    // The folders below the work root.
    struct WorkFolders {
        fs::path fp;    // staging copy of the media root
        fs::path cus;   // the members of the package being installed
        fs::path snd;   // AUDIO.ODA
        fs::path mtn;   // MOTION.ODA
        fs::path led;   // LED.ODA
        fs::path dyn;   // DYNAUDIO.ODA and the HDDYNAUD.ODA rebuilt from it
        fs::path hdyn;  // HDDYNAUD.ODA merged into directly
        fs::path var;   // GVAR, RVAR, FVAR
        fs::path oda;   // any other archive, at its media path below this folder
    };

    // Sets workRoot to `root` and the work folders below it, and creates every missing folder.
    void PrepareWorkFolders(const fs::path& root);
    const WorkFolders& workFolders() const { return folders_; }

    // The media's root folder; set by the caller after PrepareWorkFolders. Nothing below it is
    // ever written by the engine.
    fs::path mediaRoot;

    // Told of each file of the FP folder right after it has been written, and again each time it
    // is written again, with its path; on the engine's thread. Optional.
    std::function<void(const fs::path& staged)> stagedFileWritten;

    // Carries out the actions of the members of the last Extract, in order, reporting progress
    // (the member's path) after each:
    //   1     copy CUS\path to FP\path
    //   2     merge the archive CUS\path into the working copy of the media archive at path
    //   4-6   copy CUS\path to FP\ + path renamed for the game mode (STTFF, DICDAT, EOBJ rules)
    //   8     delete the media file at path
    //   9-11  the same, with path renamed for the game mode (STTFF, DICDAT, EOBJ rules)
    //   13-15 apply the change list at CUS\path to FVAR, GVAR, RVAR (RVAR with the game mode)
    //   other nothing
    // A renaming action of a package without game mode shows "This Custom Data is invalid." and
    // uses the path unchanged. A deletion is only listed: from then on the engine takes that media
    // file as absent. 0 when every member was carried out, also when the last Extract failed (it
    // extracted nothing to act upon and reported that itself). -1 at the first member that fails,
    // after its message: a media archive the merge needs is missing or cannot be loaded
    // ("Necessary files not found on the Flashpod."), an archive in the package cannot be loaded
    // or merged into a variable file, or a path is refused ("This Custom Data is invalid."), the
    // media's GVAR or RVAR fails its check ("Load2 Error"), or a work file cannot be written (the
    // system's text). The members after it are not carried out. -1 with "This Custom Data is
    // invalid." when PrepareWorkFolders has not run or mediaRoot is not set; kPackageCancelled,
    // without a message, when the progress asked to stop.
    int RunActions();

    // Stages every merged archive: LED.ODA, MOTION.ODA, AUDIO.ODA and HDDYNAUD.ODA gzip-compressed
    // under their plain names, DYNAUDIO.ODA plain, each at FP\ZEPH-Q\MW\DATA\P\<name>. An
    // archive is staged only when its working copy came from the media. When DYNAUDIO.ODA is
    // staged, the directory-only HDDYNAUD.ODA rebuilt from it is staged too; otherwise an
    // HDDYNAUD.ODA merged into directly is. Any other archive merged is staged at its own media
    // path, compressed when the media's copy was. The archives are compressed on threads of their
    // own, ahead of the one being staged, and staged in this order. 0, or -1 after the system's
    // text when an archive could not be compressed or staged (nothing compressed ahead is left in
    // the work folder); kPackageCancelled, without a message, when the progress asked to stop.
    int FinishArchives();

    // Makes the working copy of the media file at `path` (relative to mediaRoot) when it has none
    // yet; a copy made earlier in the write is kept, with the merges done into it.
    //  - LED.ODA, MOTION.ODA, AUDIO.ODA and any other file: the media must hold it, else "Necessary
    //    files not found on the Flashpod." and -1.
    //  - DYNAUDIO.ODA, HDDYNAUD.ODA, GVAR, RVAR, FVAR: copied when the media holds it; when it
    //    does not, nothing is copied and the result is 0.
    // A media file that is there but cannot be read (a folder, a pipe, no permission, an
    // input/output error) is never taken as absent: the system's text and -1.
    // The five archives and the three variable files count as such only at their own media paths.
    // A media file listed for deletion counts as absent. -1 also for a refused path ("This
    // Custom Data is invalid.") and a copy that fails (the system's text).
    int MakeWorkingCopy(std::string_view path);
    // Whether the working copy of `file` was made from the media's file.
    bool HasWorkingCopy(MediaFile file) const { return flags_[static_cast<std::size_t>(file)]; }

    // Merges the archive at `incoming` into the working archive `target` (MergeOdaMembers with
    // `gameMode`): the result is written to `folder`\NEW.ODA and renamed over `target`. A missing
    // `target` counts as an empty archive. For archive kind 3 (DYNAUDIO.ODA) the directory-only
    // form of the result is written to `folder`\HDDYNAUD.ODA too. 0; -20 when `target` is
    // present but not an archive ("Necessary files not found on the Flashpod."); -1 when
    // `incoming` is not an archive ("This Custom Data is invalid.") or a file cannot be written
    // (the system's text). `target` keeps its content after a failure.
    int MergeOdaArchive(const fs::path& folder, int gameMode, const fs::path& target, int archiveKind,
                        const fs::path& incoming);

    // The media files to delete, relative to the media root as the packages name them (after
    // renaming), in the order the members asked for them, each once. Only files the media holds
    // are listed.
    const std::vector<std::string>& MediaDeletions() const { return mediaDeletions_; }
    // The folder the members of each package are extracted into (CUS). Of no more use once the last
    // RunActions is done: FinishArchives works on the working copies alone.
    const fs::path& extractFolder() const { return folders_.cus; }

private:
    std::string HeaderText(std::size_t offset) const;
    // `path` renamed for the package's game mode; a package without one is reported invalid and
    // the path stays as it is.
    std::string RenamedPath(const std::string& path, RenameRule rule) const;
    // Puts a game-mode slot type in place of the type keyword; true when it did.
    bool OverrideTypeKeyword(std::string_view slotType);

    // An archive other than the five, merged in the ODA folder at its media path.
    struct OtherArchive {
        std::string path;  // as the package first named it
        bool gzip;         // the media's copy was compressed
    };

    int RunAction(const PackageMember& member);
    int StageMember(std::string_view from, std::string_view to);
    int ListDeletion(std::string_view path);
    int MergeArchiveMember(std::string_view path);
    int MergeVariables(MediaFile file, std::string_view changeList, int gameMode);
    // Sets `holds` to whether the media holds the file at `path`; a file listed for deletion does
    // not count. 0; -1 after the system's text when something is there that cannot be read.
    int MediaHolds(std::string_view path, bool& holds) const;
    // Copies the media file at `path` to `workingFile` and makes the copy writable.
    int CopyFromMedia(std::string_view path, const fs::path& workingFile);
    // The working file of the media file at `path`: its work folder and file name.
    std::optional<fs::path> WorkingFileOf(std::string_view path) const;
    const OtherArchive* FindOtherArchive(std::string_view path) const;

    // A working file FinishArchives puts in the staging folder.
    struct Staging {
        fs::path working;
        std::string mediaPath;
        bool compress;  // staged gzip-compressed
    };
    // The working files to stage, in the order FinishArchives stages them.
    std::vector<Staging> PlanStaging() const;
    // Sets `staged` to the place of the media file at `mediaPath` in the staging folder, with its
    // folders made and room for it; -1 after the system's text when it cannot take a file.
    int PrepareStaged(std::string_view mediaPath, fs::path& staged);
    // Moves the working file (its compressed form when it is staged compressed) to `staged`, and
    // removes the working file; -1 after the system's text.
    int PlaceStaged(const Staging& staging, const fs::path& staged);

    Messages* messages_;
    Progress* progress_ = nullptr;
    Header header_{};
    std::vector<PackageDirectoryEntry> directory_;
    std::vector<PackageMember> members_;
    // The last Extract succeeded: its members may be carried out.
    bool extracted_ = false;

    WorkFolders folders_;
    std::array<bool, kMediaFileCount> flags_{};
    std::vector<OtherArchive> otherArchives_;
    std::vector<std::string> mediaDeletions_;
    // MediaPathKey of each listed deletion.
    std::unordered_set<std::string> deletedKeys_;
};

}  // namespace tw
