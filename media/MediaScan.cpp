// The package folder scan as a job: rows reach the owner's thread in scan order, in batches, while
// the scan goes on.

#include <mutex>

#include "media/MediaModel.h"
#include "platform/qt/JobRunner.h"

namespace tw {
namespace {

// Rows wait for the owner's thread at most this many at a time.
constexpr std::size_t kRowBatch = 64;

// The rows the worker has read and the owner's thread has not taken yet.
struct RowQueue {
    std::mutex mutex;
    std::vector<PackageEntry> rows;

    std::vector<PackageEntry> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(rows, {});
    }
};

}  // namespace

int CMediaModel::ScanPackageFolder(const fs::path& folder) {
    if (busy_ != BusyState::Idle) return kRefused;
    packageRows_.clear();
    std::shared_ptr<Progress> progress = MakeJobProgress();
    jobProgress_ = progress;
    auto queue = std::make_shared<RowQueue>();
    std::weak_ptr<bool> alive = alive_;
    // Hands what is queued to the observer; on the owner's thread.
    auto deliver = [this, alive, queue] {
        if (alive.expired()) return;
        std::vector<PackageEntry> batch = queue->Take();
        if (batch.empty()) return;
        packageRows_.insert(packageRows_.end(), batch.begin(), batch.end());
        if (observer_.packagesFound) observer_.packagesFound(batch);
    };
    SetBusy(BusyState::Scanning);
    Notify();
    // The worker reaches the runner, never the model, which may be gone by then.
    runner_.Run(
        [runner = &runner_, folder, region = programRegion_, language = uiLanguage(), versions = Versions(), queue,
         progress, deliver] {
            tw::ScanPackageFolder(
                folder, region, language, versions,
                [&](PackageEntry&& row) {
                    std::lock_guard lock(queue->mutex);
                    queue->rows.push_back(std::move(row));
                    if (queue->rows.size() == kRowBatch) runner->Post(deliver);
                },
                progress.get());
        },
        [this, alive, deliver] {
            if (alive.expired()) return;
            deliver();
            if (observer_.progressChanged) observer_.progressChanged(jobProgress_->Snapshot());
            SetBusy(BusyState::Idle);
            Notify();
        });
    return 0;
}

void CMediaModel::CancelScan() {
    if (busy_ == BusyState::Scanning && jobProgress_) jobProgress_->Cancel();
}

}  // namespace tw
