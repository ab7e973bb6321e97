// The package folder scan as a job: rows reach the owner's thread in scan order.

#include "media/MediaModel.h"
#include "platform/qt/JobRunner.h"

namespace tw {

int CMediaModel::ScanPackageFolder(const fs::path& folder) {
    if (busy_ != BusyState::Idle) return kRefused;
    packageRows_.clear();
    std::shared_ptr<Progress> progress = MakeJobProgress();
    jobProgress_ = progress;
    auto rows = std::make_shared<std::vector<PackageEntry>>();
    SetBusy(BusyState::Scanning);
    Notify();
    std::weak_ptr<bool> alive = alive_;
    runner_.Run(
        [folder, region = programRegion_, language = uiLanguage(), versions = Versions(), rows, progress] {
            *rows = tw::ScanPackageFolder(folder, region, language, versions);
        },
        [this, alive, rows] {
            if (alive.expired()) return;
            if (observer_.progressChanged) observer_.progressChanged(jobProgress_->Snapshot());
            packageRows_ = std::move(*rows);
            if (observer_.packagesFound && !packageRows_.empty()) observer_.packagesFound(packageRows_);
            SetBusy(BusyState::Idle);
            Notify();
        });
    return 0;
}

void CMediaModel::CancelScan() {
    if (busy_ == BusyState::Scanning && jobProgress_) jobProgress_->Cancel();
}

}  // namespace tw
