#pragma once
// Where the media keeps the files the installation engine works on, and where the engine keeps
// its working copies of them below the work root.
//
// The media's five resource archives lie in ZEPH-Q\MW\DATA\P\, its three variable files in
// ZEPH-Q\APP\DATA\P\. A package names them by their path relative to the media root, in any
// letter case and with either separator.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The media files of which the engine keeps one working copy for a whole write.
enum class MediaFile { Motion, Audio, Led, Dynaudio, Hddynaud, Gvar, Rvar, Fvar };
inline constexpr std::size_t kMediaFileCount = 8;

// Archive kinds: which working folder an archive is merged in and how it is staged.
inline constexpr int kArchiveMotion = 0;  // also any archive other than the five
inline constexpr int kArchiveAudio = 1;
inline constexpr int kArchiveLed = 2;
inline constexpr int kArchiveDynaudio = 3;
inline constexpr int kArchiveHddynaud = 4;
// Not an archive: a variable file.
inline constexpr int kNoArchive = -1;

inline constexpr std::string_view kMediaArchiveFolder = "ZEPH-Q\\MW\\DATA\\P\\";
inline constexpr std::string_view kMediaVarFolder = "ZEPH-Q\\APP\\DATA\\P\\";

struct MediaFileLayout {
    MediaFile file;
    std::string_view name;         // file name on the media, e.g. "AUDIO.ODA"
    std::string_view mediaFolder;  // kMediaArchiveFolder or kMediaVarFolder
    std::string_view workFolder;   // folder of the working copy below the work root, e.g. "SND"
    int archiveKind;               // kNoArchive for a variable file
};

const MediaFileLayout& LayoutOf(MediaFile file);
// The path of `file` relative to the media root, e.g. "ZEPH-Q\MW\DATA\P\AUDIO.ODA".
std::string MediaPathOf(MediaFile file);
// The media file that `relativePath` names, or nothing for any other path.
std::optional<MediaFile> MediaFileAt(std::string_view relativePath);
// The archive of kind `archiveKind` (0 is MOTION.ODA); nothing for any other number.
std::optional<MediaFile> ArchiveOfKind(int archiveKind);

// A key under which two relative paths that name the same media file are equal: the components
// in capitals, joined with '\'.
std::string MediaPathKey(std::string_view relativePath);

}  // namespace tw
