#pragma once
// What the command line can ask of tailwright without a window: its version and its usage, and
// whether a window can be opened at all. Answered before QApplication is made, so that they work
// on a machine without a display too.

#include <QStringList>
#include <optional>

namespace tw::app {

// True when the words ask for the version or the usage (--version, -v, --help, -h, -?).
bool AsksForInformation(int argc, char* argv[]);
// Prints the version or the usage on standard output; the exit status.
int ShowInformation(int argc, char* argv[]);

// The interface language the words ask for: "--language JP" (or "--language=JP") gives 2, "US"
// gives 3; nothing when they ask for none or for another.
std::optional<int> LanguageAsked(const QStringList& arguments);

// False, after saying so in one line on standard error, when no window can be opened: on Linux
// neither DISPLAY nor WAYLAND_DISPLAY is set and no other Qt platform was asked for
// (QT_QPA_PLATFORM or -platform).
bool DisplayAvailable(int argc, char* argv[]);

}  // namespace tw::app
