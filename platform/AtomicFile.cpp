/*
 * Appends ".tw-new" to the full name, so CUS.CFG becomes CUS.CFG.tw-new.
 */
#include "platform/AtomicFile.h"

namespace tw {

fs::path TemporarySibling(const fs::path& target) {
    fs::path sibling = target;
    sibling += ".tw-new";
    return sibling;
}

}  // namespace tw
