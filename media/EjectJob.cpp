// The eject after a write: the job, and its end on the owner's thread.

#include "media/EjectJob.h"

#include "media/MediaModel.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/qt/JobRunner.h"

namespace tw {

EjectResult RunEjectJob(CVolumeEjector& ejector, const std::string& drivePath) {
    NoticeList notices;
    EjectOutcome outcome = ejector.EjectMedia(drivePath, notices);
    return {outcome, notices.notices()};
}

void CMediaModel::StartEject() {
    std::shared_ptr<CVolumeEjector> ejector = services_.makeEjector();
    auto result = std::make_shared<EjectResult>();
    SetBusy(BusyState::Ejecting);
    Notify();
    std::weak_ptr<bool> alive = alive_;
    runner_.Run([ejector, result, drivePath = PathToBytes(drivePath_)] { *result = RunEjectJob(*ejector, drivePath); },
                [this, alive, result] {
                    if (!alive.expired()) FinishEject(*result);
                });
}

void CMediaModel::FinishEject(const EjectResult& result) {
    ShowNotices(result.notices, messages_);
    SetBusy(BusyState::Idle);
    switch (result.outcome) {
        case EjectOutcome::Released:
            messages_.Show(kTextEjected);
            ClearMediaSide();
            break;
        case EjectOutcome::InUse:
            // Still in use after every attempt: say so rather than nothing.
            messages_.Show(kTextCouldNotEject);
            break;
        case EjectOutcome::Failed:
            break;
    }
    EndWrite(0);
}

}  // namespace tw
