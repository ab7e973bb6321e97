#pragma once
// The media model driven from a terminal: set up the way the window sets it up at start, talking
// through the terminal's messages, its jobs ended through this command's own event loop.

#include "cli/TerminalMessages.h"
#include "media/MediaModel.h"
#include "platform/qt/JobRunner.h"

namespace tw::cli {

class TerminalModel {
public:
    // The program's region (the ID setting, or --region), the interface language (--language,
    // else the build's), the Custom Data folder of the settings and the capacity table.
    TerminalModel();

    // WriteToMedia, then the job and what follows it; 0 when the edits reached the media.
    int Write();
    // ScanPackageFolder and its end.
    void Scan(const std::filesystem::path& folder);

    TerminalMessages messages;
    JobRunner runner;
    CMediaModel model{messages, runner};

private:
    CMediaModel::Observer ProgressObserver();
    // Runs this thread's event loop until the model is idle again.
    void WaitUntilIdle();
};

}  // namespace tw::cli
