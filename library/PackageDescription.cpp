/*
 * Loads the selected package's INTRO.DAT from its folder and decodes it for display, and shows
 * nothing for a Japanese-region package in a US build.
 */
#include "library/PackageDescription.h"

#include "library/PackageFolder.h"
#include "platform/FileStart.h"
#include "platform/TextDecoding.h"

namespace tw {

std::string PackageDescription(const PackageEntry& row, std::string_view buildLanguage, int uiLanguage) {
    if (buildLanguage == "US" && row.regionText == "JP") return {};
    auto intro = PackageFolderFile(row, kDescriptionFileName);
    if (!intro) return {};
    auto bytes = ReadFileStart(*intro, kDescriptionMaxBytes, Links::Refuse);
    if (!bytes) return {};
    std::string_view text = *bytes;
    // When no zero byte is found, find gives npos and substr keeps every byte that was read.
    return DecodeForDisplay(text.substr(0, text.find('\0')), uiLanguage);
}

}  // namespace tw
