// tailwright-cli eject MEDIA: the eject service on the media mounted at MEDIA.

#include <QFile>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/TerminalMessages.h"
#include "platform/qt/Eject.h"

namespace tw::cli {

int RunEject(const QStringList& arguments) {
    if (arguments.size() != 1) return ShowUsage("eject MEDIA");
    TerminalMessages messages;
    ScopedMessages scope(messages);
    return MakeVolumeEjector()->EjectMedia(QFile::encodeName(arguments[0]).toStdString()) ? kExitDone : kExitFailed;
}

}  // namespace tw::cli
