#pragma once
// Carrying a finished staging tree onto the media as one transaction (see MediaJournal.h): the
// room it needs is counted first; a lock keeps every other writer away; every new file reaches
// the media as a copy in the journal folder, flushed and read back from the device; the journal
// file then commits the write, and the copies are renamed over their targets. Before the commit a
// failure leaves the media's own files untouched; after it, the write is finished, now or by the
// next open.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

class FileLock;
class Messages;
class Progress;

class MediaUpdate {
public:
    MediaUpdate(fs::path mediaRoot, fs::path stagingRoot);
    // Stops copying ahead. When Apply has not run (or ended before it took over the journal),
    // removes what was copied ahead and the journal folder: the media is as it was.
    ~MediaUpdate();
    MediaUpdate(MediaUpdate&&) noexcept;
    MediaUpdate& operator=(MediaUpdate&&) = delete;

    // Copying ahead, while the staging tree is still being built: takes the journal folder and its
    // lock now, and copies each file handed to CopyAhead into the journal folder on a thread of its
    // own, one after the other in the order given, each flushed and read back. The media's own
    // files stay untouched. Whatever stands in the way (another writer, an unfinished journal, too
    // little room, a failed call) silently ends the copying ahead: Apply then copies the rest
    // itself and says what is wrong. Apply uses a copy made ahead only when its file was not
    // handed over again after that copy began.
    void BeginCopyAhead();
    // `staged`, a file of the staging tree, is complete, or was written again: it is copied (again).
    // Any thread; nothing happens before BeginCopyAhead.
    void CopyAhead(const fs::path& staged);

    // Results of Apply besides 0.
    static constexpr int kFailed = -1;     // the message has been shown; see Apply
    static constexpr int kCancelled = -2;  // stopped on request before the commit; nothing changed

    // Deletes the media files named by `deletions` (paths relative to the media root) and puts
    // every file of the staging tree at the same path below the media root, creating the folders
    // it needs. 0 when all of it is on the media. kFailed after the message, through `messages`:
    //  - before the commit, with the media's files as they were: "Insufficient memory on the
    //    Flashpod." when the copies do not fit (bytesShort() tells how many bytes more are
    //    needed), "Flashpod is write-protected.", "Flashpod is read-only.", the system's text, or
    //    the text of another write in progress;
    //  - after the commit, when even a second attempt to finish failed: "An error occurred during
    //    file writing. ..." with the journal left on the media for the next open to finish.
    // `progress` passes through Copying (the staged bytes copied onto the media), Verifying (read
    // back) and Finishing (the files renamed and deleted); a cancel is honoured until the commit.
    int Apply(const std::vector<std::string>& deletions, Messages& messages, Progress* progress = nullptr);
    // Told once Apply has made its commit, before it finishes the write: from then on the staging
    // tree is of no more use to it. On Apply's thread. Optional.
    std::function<void()> committed;

    // The folders and files of the staging tree, relative to it (backslash-separated), in the
    // order they are created and copied: a folder before its contents, entries in name order.
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<std::string>& files() const { return files_; }
    // How many bytes more the media would need, after Apply refused for lack of room.
    uint64_t bytesShort() const { return bytesShort_; }

private:
    struct Ahead;
    void Walk(const fs::path& folder, const std::string& prefix);
    int Fail(const std::error_code& error, bool isFolder, Messages& messages);
    // Takes the journal folder and its lock. 0, else kFailed after the message (none when
    // `messages` is null).
    int OpenJournal(Messages* messages);
    // Ends the copying ahead: drops what is still to copy and waits for the copy in flight. With
    // `passOn`, the bytes of that copy are passed on to it when the copy will be used.
    void StopCopyingAhead(Progress* passOn);
    // Before the commit: removes the copies, gives up the lock and removes the journal folder.
    int EndBeforeCommit(int result);

    struct Staged {
        fs::path path;  // below the staging root
        uint64_t size;
    };

    fs::path mediaRoot_, stagingRoot_, journalFolder_;
    std::vector<std::string> folders_, files_;
    std::vector<Staged> staged_;  // of each of files_
    uint64_t bytesShort_ = 0;
    std::unique_ptr<FileLock> lock_;  // from the journal's opening until the write ends
    std::unique_ptr<Ahead> ahead_;
};

}  // namespace tw
