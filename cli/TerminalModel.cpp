#include "cli/TerminalModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <iostream>

#include "cli/CommandLine.h"
#include "media/ProgramSetup.h"
#include "platform/StopRequest.h"
#include "platform/qt/Settings.h"

namespace tw::cli {

TerminalModel::TerminalModel() {
    const GlobalOptions& options = Options();
    ProgramSetup setup = ReadProgramSetup(ProgramSettings());
    setup.programRegion = ProgramRegion();
    setup.uiLanguage = options.language.value_or(setup.uiLanguage);
    ConfigureModel(model, setup);
    model.SetCustomDataFolder(setup.customDataFolder);
    model.SetObserver(ProgressObserver());
}

CMediaModel::Observer TerminalModel::ProgressObserver() {
    CMediaModel::Observer observer;
    observer.progressChanged = [this](const ProgressSnapshot& state) { messages.ShowJobProgress(state); };
    return observer;
}

void TerminalModel::WaitUntilIdle() {
    // Wakes the loop now and then, so that a request to stop is seen while the job runs.
    QTimer tick;
    tick.start(50);
    while (model.busy() != BusyState::Idle) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (StopRequest::Received()) model.CancelWrite();
    }
}

int TerminalModel::Write() {
    int result = kRefused;
    CMediaModel::Observer observer = ProgressObserver();
    observer.writeFinished = [&result](int finished) { result = finished; };
    model.SetObserver(observer);
    // Ctrl-C and its kin let the write finish or be undone; they never leave the Flashpod half
    // written (a second one is no different).
    if (model.WriteToMedia() != 0) return kRefused;
    StopRequest stop("tailwright-cli: stopping once the write is finished or undone; the Flashpod is not left half written\n");
    WaitUntilIdle();
    if (model.bytesShort() > 0)
        std::cerr << "tailwright-cli: the Flashpod needs " << model.bytesShort() << " bytes more for this write\n";
    return result;
}

void TerminalModel::Scan(const std::filesystem::path& folder) {
    if (model.ScanPackageFolder(folder) == 0) WaitUntilIdle();
}

}  // namespace tw::cli
