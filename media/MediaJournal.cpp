/*
 * Carries out or discards an interrupted write from the journal folder on the media. A journal is
 * text: a header line, lines "R\tcopy\ttarget" naming a copy in the journal folder and its place
 * on the media, lines "D\tpath" naming files to delete, then END. FormatJournal writes this text
 * and ParseJournal reads it back, rejecting any deviation. RecoverInterruptedWrite removes a
 * leftover empty probe file, takes the folder's lock, and either finishes the journal through
 * FinishJournal or counts leftover files as a write undone. It then empties and removes the
 * folder. FinishJournal skips steps already done, so a recovery that stops partway can run again.
 */
#include "media/MediaJournal.h"

#include <map>
#include <set>

#include "engine/FileTree.h"
#include "media/MediaLinks.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/FileLock.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw {
namespace {

constexpr std::string_view kHeader = "TAILWRIGHT JOURNAL 1";
constexpr std::string_view kEnd = "END";
// A journal never lists more entries than this (a media holds a few hundred files).
constexpr std::size_t kMaxEntries = 100000;

// An error in reading the status counts as false.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(LinkStatus(path, error));
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(LinkStatus(path, error));
}

// A copy's name: a plain file name of the journal folder.
bool IsCopyName(std::string_view name) {
    // The name must be under 64 characters with no separator or drive colon. It must not be "." or
    // "..", and not the lock or journal file name, so a copy can only name a file directly inside
    // the journal folder.
    return !name.empty() && name.size() < 64 && name.find_first_of("\\/:") == std::string_view::npos &&
           name != "." && name != ".." && name != kJournalLock && name != kJournalFile;
}

}  // namespace

// All replacements come before all deletions, and ParseJournal keeps that order.
std::string FormatJournal(const Journal& journal) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& replace : journal.replaces) text += "R\t" + replace.copy + '\t' + replace.target + '\n';
    for (const auto& deletion : journal.deletions) text += "D\t" + deletion + '\n';
    text += kEnd;
    text += '\n';
    return text;
}

// Text without a final LF is rejected. The line count is checked while splitting, so oversized
// input stops early.
std::optional<Journal> ParseJournal(std::string_view text) {
    // Lines end in LF; the last one too.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        if (lines.size() > kMaxEntries + 2) return std::nullopt;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || lines.front() != kHeader || lines.back() != kEnd || lines.size() > kMaxEntries + 2)
        return std::nullopt;
    Journal journal;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Each entry line needs a one-letter kind, a tab and at least one character after it.
        if (line.size() < 3 || line[1] != '\t') return std::nullopt;
        std::string_view rest = line.substr(2);
        if (line[0] == 'R') {
            const auto tab = rest.find('\t');
            if (tab == std::string_view::npos) return std::nullopt;
            // The copy runs up to the first tab; everything after it is the target.
            Journal::Replace replace{std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1))};
            if (!IsCopyName(replace.copy) || !IsSafeRelativePath(replace.target)) return std::nullopt;
            journal.replaces.push_back(std::move(replace));
        } else if (line[0] == 'D') {
            if (!IsSafeRelativePath(rest)) return std::nullopt;
            journal.deletions.emplace_back(rest);
        } else {
            return std::nullopt;
        }
    }
    return journal;
}

// The copies are renamed into place first, then deletions follow. The first failure returns
// kPathRefused, for a path that leaves the media, or the system's error value. Later steps are
// left for the next recovery.
int FinishJournal(const fs::path& mediaRoot, const fs::path& journalFolder, const Journal& journal) {
    std::set<fs::path> touched;
    std::map<std::string, fs::path> made;  // the folders made (or found) so far, by their relative path
    for (const auto& replace : journal.replaces) {
        const fs::path copy = journalFolder / replace.copy;
        if (!IsFile(copy)) continue;  // renamed into place before
        const std::string name = FileNamePart(replace.target);
        const std::string folder = replace.target.substr(0, replace.target.size() - name.size());
        auto known = made.find(folder);
        // Each target folder is created and resolved once, then reused for every copy going into
        // it.
        if (known == made.end()) {
            if (MakeFoldersBelow(mediaRoot, folder) != 0) return kPathRefused;
            auto resolved = folder.empty() ? std::optional(mediaRoot) : ResolveBelow(mediaRoot, folder);
            if (!resolved) return kPathRefused;
            known = made.emplace(folder, *resolved).first;
        }
        auto target = ResolveBelow(known->second, name);
        if (!target) return kPathRefused;
        // A read-only file is replaced all the same.
        ClearReadOnly(*target);
        std::error_code error;
        fs::rename(copy, *target, error);
        if (error) return error.value();
        touched.insert(target->parent_path());
    }
    for (const auto& deletion : journal.deletions) {
        auto target = ResolveBelow(mediaRoot, deletion);
        if (!target) return kPathRefused;
        if (!IsFile(*target)) continue;  // deleted before
        ClearReadOnly(*target);
        if (int error = RemoveFromDevice(*target)) return error;
        touched.insert(target->parent_path());
    }
    // Each folder that changed is flushed once, after all renames and deletions.
    for (const fs::path& folder : touched) FlushFolder(folder);
    return 0;
}

// The lock file is skipped because the caller still holds it. Subfolders are deleted whole. The
// result is the last file that could not be removed, or the listing error.
int ClearJournalFolder(const fs::path& journalFolder) {
    std::error_code error;
    int result = 0;
    for (const auto& entry : ListDirectory(journalFolder, error)) {
        if (entry.path().filename() == kJournalLock) continue;
        if (IsFolder(entry.path()))
            DeleteTree(entry.path());
        else if (int failed = RemoveFromDevice(entry.path()))
            result = failed;
    }
    if (error) return error.value();
    FlushFolder(journalFolder);
    return result;
}

Recovery RecoverInterruptedWrite(const fs::path& mediaRoot, Messages& messages) {
    // An interrupted probe leaves its empty file at the root, where nothing of ours may stay.
    if (auto probe = ResolveBelow(mediaRoot, kProbeFile)) {
        std::error_code error;
        if (IsFile(*probe) && fs::file_size(*probe, error) == 0 && !error) RemoveFromDevice(*probe);
    }
    auto folder = ResolveBelow(mediaRoot, kJournalFolder);
    if (!folder || !IsFolder(*folder)) return Recovery::None;

    int error = 0;
    bool held = false;
    Recovery result = Recovery::None;
    {
        // A lock held elsewhere means another program is using the media; any other failure to
        // take it is a recovery failure.
        auto lock = FileLock::TryTake(*folder / std::string(kJournalLock), error, held);
        if (held) {
            messages.ShowText(texts::kMediaInUse);
            return Recovery::InUse;
        }
        if (!lock) {
            messages.ShowText(texts::kWriteRecoveryFailed);
            return Recovery::Failed;
        }
        const fs::path journalFile = *folder / std::string(kJournalFile);
        // With a journal file the write is carried through to the end (Finished). Without one, any
        // file besides the lock marks a write that is dropped (Undone).
        if (IsFile(journalFile)) {
            // Finishing must not lead outside the media through a link planted on it.
            if (auto link = FindLinkBelow(mediaRoot)) {
                messages.ShowText(std::string(texts::kMediaHoldsLink) + PathToBytes(*link));
                return Recovery::Failed;
            }
            // A journal names one line per file of one write: far less than this. Anything larger
            // is no journal of ours and is not read into memory.
            constexpr std::uint64_t kMaxJournalBytes = 16u << 20;
            int readError = 0;
            auto text = ReadWholeFile(journalFile, kMaxJournalBytes, readError);
            auto journal = text ? ParseJournal(*text) : std::nullopt;
            if (!journal || FinishJournal(mediaRoot, *folder, *journal) != 0) {
                messages.ShowText(texts::kWriteRecoveryFailed);
                return Recovery::Failed;
            }
            result = Recovery::Finished;
        } else {
            std::error_code listing;
            for (const auto& entry : ListDirectory(*folder, listing))
                if (entry.path().filename() != kJournalLock) result = Recovery::Undone;
        }
        // The folder is emptied while the lock is still held; the lock's scope then closes before
        // the folder itself is removed.
        if (ClearJournalFolder(*folder) != 0) {
            messages.ShowText(texts::kWriteRecoveryFailed);
            return Recovery::Failed;
        }
    }
    RemoveFromDevice(*folder);
    FlushFolder(mediaRoot);
    // The message is shown only after the folder has been removed and the root flushed.
    if (result == Recovery::Finished) messages.ShowText(texts::kWriteRecoveredNew);
    if (result == Recovery::Undone) messages.ShowText(texts::kWriteRecoveredOld);
    return result;
}

}  // namespace tw
