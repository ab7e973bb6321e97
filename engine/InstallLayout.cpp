/*
 * Maps each media file to where it lies on the media and where its working copy goes, and turns
 * the paths a package gives into a form that can be compared. LayoutOf looks up a file's entry in
 * one fixed table; MediaPathOf builds its media path from that entry. MediaFileAt and
 * ArchiveOfKind search the same table. MediaPathKey is what lets differently written paths compare
 * equal.
 */
#include "engine/InstallLayout.h"

#include <array>

#include "platform/Paths.h"

namespace tw {
namespace {

// LayoutOf indexes this table by the enum's value, so row k must describe the MediaFile whose
// value is k; keep the rows in enum order.
constexpr std::array<MediaFileLayout, kMediaFileCount> kLayouts{{
    {MediaFile::Motion, "MOTION.ODA", kMediaArchiveFolder, "MTN", kArchiveMotion},
    {MediaFile::Audio, "AUDIO.ODA", kMediaArchiveFolder, "SND", kArchiveAudio},
    {MediaFile::Led, "LED.ODA", kMediaArchiveFolder, "LED", kArchiveLed},
    {MediaFile::Dynaudio, "DYNAUDIO.ODA", kMediaArchiveFolder, "DYN", kArchiveDynaudio},
    {MediaFile::Hddynaud, "HDDYNAUD.ODA", kMediaArchiveFolder, "HDYN", kArchiveHddynaud},
    {MediaFile::Gvar, "GVAR", kMediaVarFolder, "VAR", kNoArchive},
    {MediaFile::Rvar, "RVAR", kMediaVarFolder, "VAR", kNoArchive},
    {MediaFile::Fvar, "FVAR", kMediaVarFolder, "VAR", kNoArchive},
}};

}  // namespace

const MediaFileLayout& LayoutOf(MediaFile file) { return kLayouts[static_cast<std::size_t>(file)]; }

std::string MediaPathOf(MediaFile file) {
    const MediaFileLayout& layout = LayoutOf(file);
    return std::string(layout.mediaFolder) + std::string(layout.name);
}

std::optional<MediaFile> MediaFileAt(std::string_view relativePath) {
    const std::string key = MediaPathKey(relativePath);
    for (const MediaFileLayout& layout : kLayouts) {
        // Both sides go through MediaPathKey, so "zeph-q\mw\data\p\audio.oda" gives the same key
        // as the layout's "ZEPH-Q\MW\DATA\P\AUDIO.ODA" and finds Audio.
        if (key == MediaPathKey(MediaPathOf(layout.file))) return layout.file;
    }
    return std::nullopt;
}

std::optional<MediaFile> ArchiveOfKind(int archiveKind) {
    for (const MediaFileLayout& layout : kLayouts) {
        // The kNoArchive test keeps a request for -1 from matching the first variable file; -1
        // then yields nothing.
        if (layout.archiveKind != kNoArchive && layout.archiveKind == archiveKind) return layout.file;
    }
    return std::nullopt;
}

std::string MediaPathKey(std::string_view relativePath) {
    std::string key;
    for (const std::string& component : SplitRelativePath(relativePath)) {
        if (!key.empty()) key += '\\';
        // Only ASCII a to z are raised; every other byte, including non-ASCII, is kept as it is.
        for (char c : component) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

}  // namespace tw
