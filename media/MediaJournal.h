#pragma once
// The journal of a write on the Flashpod itself, so that a write is all or nothing across a crash,
// a pulled plug or a PC that dies: the next open, on this PC or another, finds it and finishes or
// undoes the write.
//
// While a write runs, the media holds a folder TWJOURNL at its root with a lock file (taken by the
// writer; the system drops it when the writer ends) and a copy of every new file under a name of
// its own. Until the journal file JOURNAL appears in it, nothing of the media's own files has
// changed: undoing means removing the folder. JOURNAL appears by a rename once every copy is
// complete, flushed and read back: from then on the write is committed, and finishing means
// renaming each copy over its target and deleting what the write deletes. Both are repeatable, so
// a crash while finishing or undoing is recovered by the next open just the same.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

class Messages;

inline constexpr std::string_view kJournalFolder = "TWJOURNL";
inline constexpr std::string_view kJournalLock = "LOCK";
inline constexpr std::string_view kJournalFile = "JOURNAL";
// The probe file of a write, created and deleted at the root before anything else.
inline constexpr std::string_view kProbeFile = "NIMA.IND";

struct Journal {
    struct Replace {
        std::string copy;    // file name in the journal folder
        std::string target;  // relative media path (backslash-separated)
    };
    std::vector<Replace> replaces;
    std::vector<std::string> deletions;  // relative media paths no copy replaces
};

// The journal file's text, and the journal read back from it: nothing when the text is not a whole
// journal or names a path that would leave the media or the journal folder.
std::string FormatJournal(const Journal& journal);
std::optional<Journal> ParseJournal(std::string_view text);

// Renames every copy that is still in the journal folder over its target (creating the folders it
// needs) and deletes what the journal deletes; a step already done is passed over. 0, or the
// system error code of the step that failed (the rest stays to be done again).
int FinishJournal(const fs::path& mediaRoot, const fs::path& journalFolder, const Journal& journal);

// Removes everything of the journal folder but its lock file. 0 or a system error code.
int ClearJournalFolder(const fs::path& journalFolder);

// What the open of a media found of an interrupted write.
enum class Recovery {
    None,      // no interrupted write (a leftover empty journal folder or probe file is removed)
    Finished,  // a committed write was finished: the media holds the new state
    Undone,    // an uncommitted write was undone: the media holds the old state
    InUse,     // another process is writing: nothing was touched
    Failed,    // the journal could not be read or applied: nothing more was touched
};

// Looks for an interrupted write below `mediaRoot` and finishes or undoes it, then removes the
// journal, its lock and the probe file. Says what happened through `messages` (nothing for None).
Recovery RecoverInterruptedWrite(const fs::path& mediaRoot, Messages& messages);

}  // namespace tw
