#pragma once
// Carrying a finished staging tree onto the media as one transaction (see MediaJournal.h): the
// room it needs is counted first; a lock keeps every other writer away; every new file reaches
// the media as a copy in the journal folder, flushed and read back from the device; the journal
// file then commits the write, and the copies are renamed over their targets. Before the commit a
// failure leaves the media's own files untouched; after it, the write is finished, now or by the
// next open.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

class Messages;
class Progress;

class MediaUpdate {
public:
    MediaUpdate(fs::path mediaRoot, fs::path stagingRoot);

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

    // The folders and files of the staging tree, relative to it (backslash-separated), in the
    // order they are created and copied: a folder before its contents, entries in name order.
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<std::string>& files() const { return files_; }
    // How many bytes more the media would need, after Apply refused for lack of room.
    uint64_t bytesShort() const { return bytesShort_; }

private:
    void Walk(const fs::path& folder, const std::string& prefix);
    int Fail(const std::error_code& error, bool isFolder, Messages& messages);

    fs::path mediaRoot_, stagingRoot_;
    std::vector<std::string> folders_, files_;
    uint64_t bytesShort_ = 0;
};

}  // namespace tw
