#pragma once
// Carrying a finished staging tree onto the media so that a failure never leaves the robot's
// software half written: every media file that will be replaced or deleted is copied aside first,
// each new file reaches the media under a temporary name and is renamed over its target once it
// is complete and flushed, and every written file is read back from the device and compared. If
// any step fails, everything is put back as it was.

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

class Messages;
class Progress;

class MediaUpdate {
public:
    // `backupRoot` is a private folder on the PC that may be filled with copies of media files.
    MediaUpdate(fs::path mediaRoot, fs::path stagingRoot, fs::path backupRoot);

    // Deletes the media files named by `deletions` (paths relative to the media root) and copies
    // every file of the staging tree to the same path below the media root, creating the folders
    // it needs. 0 when all of it is on the media and reads back as staged. Otherwise the error's
    // message has been shown through `messages` ("Flashpod is write-protected.", "Flashpod is
    // read-only.", "Insufficient memory on the Flashpod." or the system's text), the media has
    // been put back as it was (when even that failed, "An error occurred during file writing. ..."
    // is shown too), and the result is -1. `progress` passes through Copying (the backups and the
    // staged files, in bytes) and Verifying (the staged files read back).
    int Apply(const std::vector<std::string>& deletions, Messages& messages, Progress* progress = nullptr);

    // The folders and files of the staging tree, relative to it (backslash-separated), in the
    // order they are created and copied: a folder before its contents, entries in name order.
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<std::string>& files() const { return files_; }

private:
    struct Change {
        std::string relative;
        fs::path target;
        fs::path backup;          // empty when the media had no such file
        bool wasReadOnly = false;
        bool done = false;        // the media file was replaced or deleted
    };

    void Walk(const fs::path& folder, const std::string& prefix);
    bool BackUp(Change& change, Messages& messages);
    int Fail(int code, bool isFolder, Messages& messages);
    bool Restore();

    fs::path mediaRoot_, stagingRoot_, backupRoot_;
    std::vector<std::string> folders_, files_;
    std::vector<Change> deleted_, written_;
    std::vector<fs::path> createdFolders_;
};

}  // namespace tw
