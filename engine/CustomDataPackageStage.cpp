// Staging the merged archives for the media at the end of a write. The archives to compress are
// independent of each other: they are compressed on threads of their own, while each finished one
// is put in place in the staging folder in the write's order.

#include <functional>
#include <new>
#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/GzipFile.h"
#include "engine/OrderedWork.h"
#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

// Any error reading the status is dropped, and PlanStaging then simply leaves the path out.
constexpr int kFailed = -1;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(LinkStatus(path, error));
}

// How the compression of one working file ended.
struct Compressed {
    bool ok = false;
    // Set when the job saw a cancel before it started; FinishArchives then returns
    // kPackageCancelled and shows no message.
    bool cancelled = false;
    int error = 0;  // the system's reason when it failed
};

// Runs as one job of the OrderedWork pool, so it reports through its result rather than through
// messages; a failed allocation becomes a not-enough-memory code instead of an exception leaving
// the job.
Compressed CompressWorkingFile(const fs::path& working, Progress* progress) {
    if (CancelRequested(progress)) return {false, true, 0};
    try {
        fs::path gzPath;
        if (GzipFile::Compress(working, gzPath, progress)) return {true, false, 0};
        return {false, false, LastSystemError()};
    } catch (const std::bad_alloc&) {
        return {false, false, static_cast<int>(std::errc::not_enough_memory)};
    }
}

// The name that PlaceStaged renames from and that the cleanup removes: MOTION.ODA gives
// MOTION.ODA.gz.
fs::path CompressedPath(const fs::path& working) {
    fs::path compressed = working;
    compressed += ".gz";
    return compressed;
}

}  // namespace

// Lists the archives to put on the media in a fixed order: the five media archives first, then the
// other archives in the order they were first copied. Only working copies that exist as regular
// files are taken. Every media archive except DYNAUDIO.ODA is compressed; any other archive is
// compressed only when its media file was gzip.
std::vector<CustomDataPackage::Staging> CustomDataPackage::PlanStaging() const {
    std::vector<Staging> plan;
    bool dynaudio = false;
    for (MediaFile file : {MediaFile::Led, MediaFile::Motion, MediaFile::Audio, MediaFile::Dynaudio, MediaFile::Hddynaud}) {
        // The HDDYNAUD.ODA rebuilt beside a staged DYNAUDIO.ODA mirrors it, and goes to the media
        // in place of one merged into directly.
        const bool rebuilt = file == MediaFile::Hddynaud && dynaudio;
        if (!HasWorkingCopy(file) && !rebuilt) continue;
        const MediaFileLayout& layout = LayoutOf(file);
        // Once DYNAUDIO.ODA is planned, HDDYNAUD.ODA is taken from folders_.dyn, even without a
        // working copy of its own.
        const fs::path folder = rebuilt ? folders_.dyn : workRoot / std::string(layout.workFolder);
        const fs::path working = folder / std::string(layout.name);
        if (!IsFile(working)) continue;
        plan.push_back({working, MediaPathOf(file), file != MediaFile::Dynaudio});
        if (file == MediaFile::Dynaudio) dynaudio = true;
    }
    for (const OtherArchive& archive : otherArchives_) {
        auto working = WorkingFileOf(archive.path);
        if (working && IsFile(*working)) plan.push_back({*working, archive.path, archive.gzip});
    }
    return plan;
}

// Compression of all the archives starts at once. Then, in plan order, each archive's staged place
// is prepared, its job is awaited and the result is renamed into the staging folder. On success
// the five archive flags and otherArchives_ are reset, so the next write copies from the media
// again.
int CustomDataPackage::FinishArchives() {
    if (folders_.fp.empty()) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    if (CancelRequested(progress_)) return kPackageCancelled;
    const std::vector<Staging> plan = PlanStaging();
    std::vector<std::function<Compressed()>> jobs;
    for (const Staging& staging : plan) {
        // Jobs are added in plan order and only for compressed entries, so the n-th compressed
        // entry waits on job n.
        if (staging.compress) jobs.push_back([this, working = staging.working] { return CompressWorkingFile(working, progress_); });
    }
    OrderedWork<Compressed> compression(std::move(jobs), OrderedWork<Compressed>::ArchiveThreads());

    std::size_t job = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Staging& staging = plan[i];
        int result = CancelRequested(progress_) ? kPackageCancelled : 0;
        fs::path staged;
        if (result == 0) result = PrepareStaged(staging.mediaPath, staged);
        if (result == 0 && staging.compress) {
            // No result at all is treated as a cancel.
            const std::optional<Compressed> compressed = compression.Wait(job++);
            if (!compressed || compressed->cancelled) {
                result = kPackageCancelled;
            } else if (!compressed->ok) {
                messages_->ShowSystemError(compressed->error);
                result = kFailed;
            }
        }
        if (result == 0) result = PlaceStaged(staging, staged);
        if (result != 0) {
            // No compressed file of this archive or of those compressed ahead is left behind.
            compression.StopAndWait();
            // Entries before i are already placed, so only this one and later ones can still have
            // a .gz file left.
            for (std::size_t left = i; left < plan.size(); ++left) {
                std::error_code ignored;
                if (plan[left].compress) fs::remove(CompressedPath(plan[left].working), ignored);
            }
            return result;
        }
    }
    for (MediaFile file : {MediaFile::Led, MediaFile::Motion, MediaFile::Audio, MediaFile::Dynaudio, MediaFile::Hddynaud})
        flags_[static_cast<std::size_t>(file)] = false;
    otherArchives_.clear();
    return 0;
}

// A failure of MakeWritable is reported as permission denied, whatever its cause.
int CustomDataPackage::PrepareStaged(std::string_view mediaPath, fs::path& staged) {
    staged = *ResolveBelow(folders_.fp, mediaPath);
    MakeFolders(staged);
    if (!MakeWritable(staged)) {
        ShowFileError(*messages_, std::make_error_code(std::errc::permission_denied));
        return kFailed;
    }
    return 0;
}

int CustomDataPackage::PlaceStaged(const Staging& staging, const fs::path& staged) {
    const fs::path from = staging.compress ? CompressedPath(staging.working) : staging.working;
    std::error_code error;
    fs::rename(from, staged, error);
    if (error) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    if (stagedFileWritten) stagedFileWritten(staged);
    // The working copy is removed only after a compressed placement, and the result of the removal
    // does not change the return value.
    if (staging.compress) fs::remove(staging.working, error);
    return 0;
}

}  // namespace tw
