#pragma once
// The description shown under the package list for the selected package: the text of the
// "INTRO.DAT" beside its package file.

#include <cstddef>
#include <string>
#include <string_view>

#include "library/PackageFile.h"

namespace tw {

// At most this many bytes of INTRO.DAT are shown.
inline constexpr std::size_t kDescriptionMaxBytes = 1023;

// The row's description as UTF-8 for display: the first kDescriptionMaxBytes bytes of INTRO.DAT,
// up to the first zero byte, decoded by `uiLanguage` (Shift_JIS for 2, Windows-1252 otherwise).
// Empty when `buildLanguage` (the build's language code, text 61249) is "US" and the package's
// region is "JP", and when INTRO.DAT is missing, unreadable, not a regular file or a link.
std::string PackageDescription(const PackageEntry& row, std::string_view buildLanguage, int uiLanguage);

}  // namespace tw
