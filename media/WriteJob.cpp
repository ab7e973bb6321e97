// The write's long part: engine, copy onto the media, CUS.CFG.

#include "media/WriteJob.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <future>
#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/DeletionMarker.h"
#include "engine/FileTree.h"
#include "media/CustomList.h"
#include "media/MediaTypes.h"
#include "media/MediaUpdate.h"
#include "platform/FileHelpers.h"
#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace tw {
namespace {

void CollectFiles(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        auto status = LinkStatus(entry.path(), error);
        if (fs::is_directory(status))
            CollectFiles(entry.path(), files);
        else
            files.push_back(entry.path());
    }
}

// Empties `folder` but keeps it, and keeps its entry named `keep` when one is given.
void EmptyWorkFolder(const fs::path& folder, const fs::path& keep = {}) {
    std::error_code error;
    for (const auto& entry : ListDirectory(folder, error)) {
        if (!keep.empty() && entry.path().filename() == keep) continue;
        if (fs::is_directory(LinkStatus(entry.path(), error)))
            DeleteTree(entry.path());
        else
            fs::remove(entry.path(), error);
    }
}

// Runs `work` on a thread of its own; the future waits for it when it goes. Without a thread to be
// had, `work` is done before this returns.
std::future<void> InBackground(std::function<void()> work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        work();
        return {};
    }
}

// Writes the CUS.CFG of `list` at its place in the staging tree. 0 or a system error code.
int StageCustomList(const fs::path& staging, const MediaEntryList& list) {
    if (MakeFoldersBelow(staging, DirectoryPart(kCustomListPath)) != 0) return EINVAL;
    auto path = ResolveBelow(staging, kCustomListPath);
    if (!path) return EINVAL;
    const std::string text = FormatCustomList(list);
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return file.fail() ? EIO : 0;
}

// Hands the working list to the engine in the order of installation: the queued deletion markers
// first, then for each added entry its type's deletion marker (which clears the slot) and its
// package. 0, or nonzero after the engine reported why (kPackageCancelled: stopped on request).
// Once the packages are installed, their extracted members are removed on a thread of their own
// (`removingExtracted`) while the archives are finished.
int RunEngine(CustomDataPackage& engine, const WriteRequest& request, std::future<void>& removingExtracted) {
    auto install = [&](const fs::path& package, const MediaEntry& entry) {
        if (int result = engine.Extract(package, entry.typeName, entry.editState, entry.rvarSkipFlag)) return result;
        return engine.RunActions();
    };
    engine.PrepareWorkFolders(request.workFolder);
    engine.mediaRoot = request.mediaPath;
    for (const auto& entry : request.working.entries) {
        if (entry.editState != HIDE_ADD_DEL_ITEM) continue;
        if (int result = install(entry.sourcePath, entry)) return result;
    }
    for (const auto& entry : request.working.entries) {
        if (entry.editState != ADD_ITEM && entry.editState != HIDE_ADD_ITEM) continue;
        int unused = 0;
        // A type without a deletion marker has nothing to clear first.
        fs::path marker = FindDeletionMarker(TypeNumber(entry.typeName), request.customVersion, unused);
        if (!marker.empty())
            if (int result = install(marker, entry)) return result;
        if (int result = install(entry.sourcePath, entry)) return result;
    }
    removingExtracted = InBackground([folder = engine.extractFolder()] { DeleteTree(folder); });
    return engine.FinishArchives();
}

}  // namespace

WriteOutcome RunWriteJob(const WriteRequest& request, Progress& progress) {
    NoticeList notices;
    uint64_t bytesShort = 0;
    // After a write that did not reach the media the staging tree stays until the next write; after
    // one that did, nothing of it is needed any more.
    auto end = [&](WriteOutcome::Result result) {
        if (result == WriteOutcome::Result::Written) EmptyWorkFolder(request.workFolder);
        return WriteOutcome{result, notices.notices(), bytesShort};
    };

    // The media files that are writable now stay writable after the write.
    progress.Begin(Phase::Preparing, 1);
    std::vector<fs::path> mediaFiles, writableFiles;
    CollectFiles(request.mediaPath, mediaFiles);
    for (auto& file : mediaFiles)
        if (IsWritableOrAbsent(file)) writableFiles.push_back(std::move(file));
    EmptyWorkFolder(request.workFolder);
    progress.Advance(1);

    // Everything is built in the work folder; nothing of the media's own changes unless all of it
    // succeeded. Each staged file is copied into the media's journal folder as soon as it is
    // complete, while the engine goes on.
    progress.Begin(Phase::Merging, 0);
    const fs::path staging = request.workFolder / "FP";
    MediaUpdate update(request.mediaPath, staging);
    update.BeginCopyAhead();
    std::vector<std::string> deletions;
    std::future<void> removingExtracted;
    {
        CustomDataPackage engine;
        engine.ReportTo(notices, &progress);
        engine.stagedFileWritten = [&update](const fs::path& staged) { update.CopyAhead(staged); };
        int result = RunEngine(engine, request, removingExtracted);
        if (result == kPackageCancelled || (result == 0 && progress.Cancelled()))
            return end(WriteOutcome::Result::Cancelled);
        if (result != 0) return end(WriteOutcome::Result::Failed);
        deletions = engine.MediaDeletions();
    }
    // CUS.CFG goes onto the media in the same transaction as everything else.
    if (int error = StageCustomList(staging, request.committed)) {
        notices.ShowSystemError(error);
        return end(WriteOutcome::Result::Failed);
    }

    // One transaction on the media: whole or not at all, across a crash too.
    int applied = 0;
    {
        // Once the staging tree is complete, the engine's other work folders are of no more use;
        // once the write is committed, neither is the staging tree. Each is removed on a thread of
        // its own while the media is written.
        if (removingExtracted.valid()) removingExtracted.wait();
        const std::future<void> removingEngineFolders =
            InBackground([&] { EmptyWorkFolder(request.workFolder, staging.filename()); });
        std::future<void> removingStaging;
        update.committed = [&] { removingStaging = InBackground([&] { DeleteTree(staging); }); };
        applied = update.Apply(deletions, notices, &progress);
        update.committed = nullptr;
        bytesShort = update.bytesShort();
    }
    if (applied == MediaUpdate::kCancelled) return end(WriteOutcome::Result::Cancelled);
    if (applied != 0) return end(WriteOutcome::Result::Failed);

    AddToTotal(&progress, 1);
    for (const auto& file : writableFiles)
        if (FileExists(file) && HasReadOnlyAttribute(file)) RemoveReadOnlyAttribute(file);
    WriteOutcome outcome = end(WriteOutcome::Result::Written);
    progress.Advance(1);
    return outcome;
}

}  // namespace tw
