// "Write" on the owner's thread: the checks and the confirmation before the job, the re-read, the
// saved paths and the eject question after it.

#include <cstdio>

#include "media/MediaJournal.h"
#include "media/MediaModel.h"
#include "media/VersionFile.h"
#include "media/WriteJob.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"
#include "platform/qt/JobRunner.h"

namespace tw {
namespace {

// Creates and deletes the probe file at the media root; 0 or the system error code.
int ProbeMedia(const fs::path& mediaPath) {
    fs::path probe = mediaPath / std::string(kProbeFile);
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (!file) return LastSystemError();
    std::fclose(file);
    // Left behind, the next open removes it.
    RemoveFromDevice(probe);
    return 0;
}

}  // namespace

int CMediaModel::WriteToMedia() {
    if (busy_ != BusyState::Idle || !mediaLoaded_) return kRefused;
    if (freeCustomUnits() < 0) {
        messages_.Show(kTextInsufficientCustomUnits);
        return kRefused;
    }
    if (freeFpUnits() < 0) {
        messages_.Show(kTextInsufficientFpUnits);
        return kRefused;
    }
    // Still the media that was read, in the program's language: its CUSTOM version file again.
    if (auto cusver = ReadVersionFile(*ResolveBelow(drivePath_, kCustomVersionPath))) {
        regionCode_ = cusver->regionCode;
        customVersion_ = cusver->customVersion;
        customVersionExtra_ = cusver->customVersionExtra;
        SessionContextChanged();
    }
    if (regionCode_ != programRegion_) {
        messages_.Show(kTextLanguageMismatch);
        return kRefused;
    }
    if (customVersion_ != customVersionAtOpen_) {
        messages_.Show(kTextIncompatibleVersion);
        return kRefused;
    }
    if (!messages_.AskOkCancel(kTextConfirmWrite)) return kRefused;
    // The question gave the owner's event loop a turn.
    if (busy_ != BusyState::Idle || !mediaLoaded_) return kRefused;
    if (int code = ProbeMedia(mediaPath_)) {
        if (ClassifySystemError(code) == ErrorKind::WriteProtected)
            messages_.Show(kTextWriteProtected);
        else
            messages_.ShowSystemError(code);
        return kRefused;
    }
    if (tempFolder_.empty()) {
        messages_.ShowSystemError(LastSystemError());
        return kRefused;
    }

    // From here on, every end of the write removes the progress window.
    bytesShort_ = 0;
    messages_.ShowProgress();
    auto request = std::make_shared<WriteRequest>(
        WriteRequest{mediaPath_, tempFolder_, workingList(), session_.Committed(), customVersion_});
    auto outcome = std::make_shared<WriteOutcome>();
    std::shared_ptr<Progress> progress = MakeJobProgress();
    jobProgress_ = progress;
    SetBusy(BusyState::Writing);
    Notify();
    std::weak_ptr<bool> alive = alive_;
    runner_.Run([request, outcome, progress] { *outcome = RunWriteJob(*request, *progress); },
                [this, alive, outcome, committed = request->committed] {
                    if (alive.expired()) return;
                    if (observer_.progressChanged) observer_.progressChanged(jobProgress_->Snapshot());
                    ShowNotices(outcome->notices, messages_);
                    messages_.HideProgress();
                    bytesShort_ = outcome->bytesShort;
                    if (outcome->result != WriteOutcome::Result::Written) {
                        // The media is as it was and the edits stay pending.
                        SetBusy(BusyState::Idle);
                        EndWrite(kRefused);
                        return;
                    }
                    session_.Begin(committed, {}, false);
                    FinishWrite(0);
                });
    return 0;
}

void CMediaModel::CancelWrite() {
    if (busy_ == BusyState::Writing && jobProgress_) jobProgress_->Cancel();
}

void CMediaModel::FinishWrite(int result) {
    editCommandsEnabled_ = false;
    SetBusy(BusyState::Idle);
    // The media as it is now, with all the checks and messages of an open.
    ReadMedia(drivePath_);
    // The media as the next start finds it, whatever the working folder is then.
    std::error_code error;
    const fs::path absolute = fs::absolute(drivePath_, error);
    services_.settings->Write(kSettingFpPath, PathToBytes(error ? drivePath_ : absolute));
    services_.settings->Write(kSettingCusPath, PathToBytes(customDataFolder_));
    Notify();
    // The demo Flashpod is a folder on the PC: there is nothing to eject.
    if (!services_.isDemoFlashpod(drivePath_) && messages_.AskYesNo(kTextAskEject))
        StartEject();
    else
        EndWrite(result);
}

void CMediaModel::EndWrite(int result) {
    Notify();
    if (observer_.writeFinished) observer_.writeFinished(result);
}

}  // namespace tw
