// tailwright-cli eject MEDIA: the eject service on the media mounted at MEDIA.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/TerminalMessages.h"
#include "media/EjectJob.h"

namespace tw::cli {

int RunEject(const QStringList& arguments) {
    if (arguments.size() != 1) return ShowUsage("eject MEDIA");
    TerminalMessages messages;
    auto ejector = MakeVolumeEjector();
    EjectResult result = RunEjectJob(*ejector, CommandPath(arguments[0]).string());
    ShowNotices(result.notices, messages);
    return result.outcome == EjectOutcome::Released ? kExitDone : kExitFailed;
}

}  // namespace tw::cli
