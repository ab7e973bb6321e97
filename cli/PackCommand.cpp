// tailwright-cli pack MANIFEST OUTPUT.ADD

#include <iostream>

#include "cli/AuthoringCommands.h"
#include "cli/PackageManifest.h"

namespace tw::cli {

int RunPack(const QStringList& arguments) {
    if (arguments.size() != 2) return AuthoringUsage("pack MANIFEST OUTPUT.ADD");
    std::string error;
    if (!PackManifest(CommandPath(arguments[0]), CommandPath(arguments[1]), error)) {
        std::cerr << error << '\n';
        return kAuthoringFailed;
    }
    return kAuthoringDone;
}

}  // namespace tw::cli
