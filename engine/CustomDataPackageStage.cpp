// Staging the merged archives for the media at the end of a write.

#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/GzipFile.h"
#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

constexpr int kFailed = -1;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(LinkStatus(path, error));
}

}  // namespace

int CustomDataPackage::FinishArchives() {
    if (folders_.fp.empty()) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    dynaudioStaged_ = false;
    for (MediaFile file : {MediaFile::Led, MediaFile::Motion, MediaFile::Audio, MediaFile::Dynaudio, MediaFile::Hddynaud}) {
        if (CancelRequested(progress_)) return kPackageCancelled;
        if (HasWorkingCopy(file) && StageArchive(LayoutOf(file).archiveKind) != 0) return kFailed;
    }
    for (const OtherArchive& archive : otherArchives_) {
        auto working = WorkingFileOf(archive.path);
        if (working && IsFile(*working) && StageFile(*working, archive.path, archive.gzip) != 0) return kFailed;
    }
    for (MediaFile file : {MediaFile::Led, MediaFile::Motion, MediaFile::Audio, MediaFile::Dynaudio, MediaFile::Hddynaud})
        flags_[static_cast<std::size_t>(file)] = false;
    otherArchives_.clear();
    return 0;
}

int CustomDataPackage::StageArchive(int archiveKind) {
    auto file = ArchiveOfKind(archiveKind);
    if (!file || folders_.fp.empty()) return 0;
    const MediaFileLayout& layout = LayoutOf(*file);
    // The HDDYNAUD.ODA rebuilt beside a staged DYNAUDIO.ODA mirrors it, and goes to the media in
    // place of one merged into directly.
    const fs::path folder = archiveKind == kArchiveHddynaud && dynaudioStaged_ ? folders_.dyn
                                                                                 : workRoot / std::string(layout.workFolder);
    const fs::path working = folder / std::string(layout.name);
    if (!IsFile(working)) return 0;
    if (StageFile(working, MediaPathOf(*file), archiveKind != kArchiveDynaudio) != 0) return kFailed;
    if (archiveKind == kArchiveDynaudio) {
        dynaudioStaged_ = true;
        flags_[static_cast<std::size_t>(MediaFile::Hddynaud)] = true;
    }
    return 0;
}

int CustomDataPackage::StageFile(const fs::path& workingFile, std::string_view mediaPath, bool compress) {
    const fs::path staged = *ResolveBelow(folders_.fp, mediaPath);
    MakeFolders(staged);
    if (!MakeWritable(staged)) {
        ShowFileError(*messages_, std::make_error_code(std::errc::permission_denied));
        return kFailed;
    }
    fs::path from = workingFile;
    if (compress) {
        GzipFile gzip;
        if (!gzip.Compress(workingFile, from, progress_)) {
            messages_->ShowSystemError(LastSystemError());
            return kFailed;
        }
    }
    std::error_code error;
    fs::rename(from, staged, error);
    if (error) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    if (compress) fs::remove(workingFile, error);
    return 0;
}

}  // namespace tw
