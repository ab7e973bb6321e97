/*
 * Reports whether a Qt window can open on Linux. It checks the display and platform variables,
 * then the -platform or --platform words, and otherwise explains on standard error why it cannot.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CommandLineInfo.h"

namespace tw::app {

bool DisplayAvailable(int argc, char* argv[]) {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        return value != nullptr && *value != '\0';
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    std::fputs("tailwright: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open; "
               "tailwright-cli does the same work in a terminal\n",
               stderr);
    return false;
}

}  // namespace tw::app
