#include "app/CommandLineInfo.h"

namespace tw::app {

// A Windows desktop always has its display.
bool DisplayAvailable(int, char*[]) { return true; }

}  // namespace tw::app
