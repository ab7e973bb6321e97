#pragma once
// The long part of a write, run off the window's thread: the engine builds every changed media
// file in the work folder, the staged tree goes onto the media (backed up, checked by reading it
// back, put back as it was on any failure), and CUS.CFG is rewritten. It asks nothing and shows
// nothing: what the user is to read comes back with the outcome.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "media/MediaEntry.h"
#include "platform/Messages.h"

namespace tw {

namespace fs = std::filesystem;

class Progress;

struct WriteRequest {
    fs::path mediaPath;       // the media root
    fs::path workFolder;      // private, emptied by the job
    MediaEntryList working;   // the edits, in the order of the working list
    MediaEntryList committed; // what CUS.CFG is to hold once they are on the media
    int customVersion = 0;    // selects the deletion markers
};

struct WriteOutcome {
    enum class Result {
        Written,    // the edits are on the media
        Failed,     // nothing of them is (the reason is in the notices)
        Cancelled,  // stopped before anything reached the media
    };
    Result result = Result::Failed;
    std::vector<Notice> notices;
    uint64_t bytesShort = 0;  // how many bytes more the media would need, when that stopped it
};

// Runs the write. After a write that reached the media the work folder is emptied; after one that
// did not, its staging tree stays until the next write. The progress passes through Preparing,
// Merging, Copying, Verifying and Finishing; a cancel is honoured until the write is committed on
// the media (nothing of the media's own files has changed until then).
WriteOutcome RunWriteJob(const WriteRequest& request, Progress& progress);

}  // namespace tw
