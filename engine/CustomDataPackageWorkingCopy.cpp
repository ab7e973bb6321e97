// The working copies of the media's archives and variable files.

#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/GzipFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"

namespace tw {
namespace {

constexpr int kFailed = -1;

// The archives a package can only merge into when the media holds them.
bool MediaMustHold(MediaFile file) {
    return file == MediaFile::Led || file == MediaFile::Motion || file == MediaFile::Audio;
}

}  // namespace

// Copies a media file at most once: flags_ marks the known media files and otherArchives_ marks
// the rest. Returns 0 without copying when an optional file is absent from the media.
int CustomDataPackage::MakeWorkingCopy(std::string_view path) {
    auto working = WorkingFileOf(path);
    if (!working || mediaRoot.empty()) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    auto file = MediaFileAt(path);
    bool holds = false;
    if (file) {
        bool& made = flags_[static_cast<std::size_t>(*file)];
        // Already copied: the working copy holds earlier merges and must not be overwritten.
        if (made) return 0;
        if (MediaHolds(path, holds) != 0) return kFailed;
        if (!holds) {
            if (!MediaMustHold(*file)) return 0;
            messages_->Show(kTextNecessaryFilesMissing);
            return kFailed;
        }
        if (CopyFromMedia(path, *working) != 0) return kFailed;
        made = true;
        return 0;
    }

    if (FindOtherArchive(path)) return 0;
    if (MediaHolds(path, holds) != 0) return kFailed;
    if (!holds) {
        messages_->Show(kTextNecessaryFilesMissing);
        return kFailed;
    }
    // Checked on the media's file before copying; PlanStaging then compresses this archive again
    // only if it was gzip.
    const bool gzip = GzipFile::IsGzip(*ResolveBelow(mediaRoot, path));
    if (CopyFromMedia(path, *working) != 0) return kFailed;
    otherArchives_.push_back({std::string(path), gzip});
    return 0;
}

// The file's size joins the progress total before the copy and is advanced after it; a size that
// cannot be read counts as 0.
int CustomDataPackage::CopyFromMedia(std::string_view path, const fs::path& workingFile) {
    const fs::path source = *ResolveBelow(mediaRoot, path);
    std::error_code error;
    // Counted whole: the copy is one call.
    uint64_t size = fs::file_size(source, error);
    if (error) {
        size = 0;
        error.clear();
    }
    AddToTotal(progress_, size);
    if (CopyWithFolders(source, workingFile, error) != 0) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    Advance(progress_, size);
    // The media's files may be read-only; the merges rewrite the copy.
    if (!MakeWritable(workingFile)) {
        ShowFileError(*messages_, std::make_error_code(std::errc::permission_denied));
        return kFailed;
    }
    return 0;
}

// A known media file has a fixed place, workFolder/name; any other path goes below workRoot/ODA as
// given. Returns nothing for an empty workRoot or for a path that IsSafeRelativePath rejects.
std::optional<fs::path> CustomDataPackage::WorkingFileOf(std::string_view path) const {
    if (workRoot.empty() || !IsSafeRelativePath(path)) return std::nullopt;
    if (auto file = MediaFileAt(path)) {
        const MediaFileLayout& layout = LayoutOf(*file);
        return workRoot / std::string(layout.workFolder) / std::string(layout.name);
    }
    return ResolveBelow(workRoot / "ODA", path);
}

// Paths match by MediaPathKey, so two spellings with the same key count as one archive. The
// returned pointer is valid only until otherArchives_ changes.
const CustomDataPackage::OtherArchive* CustomDataPackage::FindOtherArchive(std::string_view path) const {
    const std::string key = MediaPathKey(path);
    for (const OtherArchive& archive : otherArchives_) {
        if (MediaPathKey(archive.path) == key) return &archive;
    }
    return nullptr;
}

}  // namespace tw
