// tailwright-cli pack MANIFEST OUTPUT.ADD

#include <iostream>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PackageManifest.h"

namespace tw::cli {

// Takes exactly two paths. PackManifest reads, builds and writes, and any failure prints its
// message and returns kExitFailed.
int RunPack(const QStringList& arguments) {
    if (arguments.size() != 2) return ShowUsage("pack MANIFEST OUTPUT.ADD");
    std::string error;
    if (!PackManifest(CommandPath(arguments[0]), CommandPath(arguments[1]), error)) {
        std::cerr << error << '\n';
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace tw::cli
