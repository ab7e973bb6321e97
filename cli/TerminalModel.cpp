#include "cli/TerminalModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <iostream>

#include "cli/CommandLine.h"
#include "library/CapacityTable.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "platform/qt/Settings.h"

namespace tw::cli {

TerminalModel::TerminalModel() {
    const GlobalOptions& options = Options();
    std::string id;
    ProgramSettings().Read(kSettingId, id);
    CapacityTable capacity;
    LoadCapacityTable(ProgramDataFolder(), capacity);
    model.Configure(options.region.value_or(id == "2" ? 2 : 3),
                    options.language.value_or(Text(kTextBuildLanguage) == "JP" ? 2 : 3), std::move(capacity));
    std::string folder;
    ProgramSettings().Read(kSettingCusPath, folder);
    model.SetCustomDataFolder(folder);
    model.SetObserver(ProgressObserver());
}

CMediaModel::Observer TerminalModel::ProgressObserver() {
    CMediaModel::Observer observer;
    observer.progressChanged = [this](const ProgressSnapshot& state) { messages.ShowJobProgress(state); };
    return observer;
}

void TerminalModel::WaitUntilIdle() {
    while (model.busy() != BusyState::Idle) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int TerminalModel::Write() {
    int result = kRefused;
    CMediaModel::Observer observer = ProgressObserver();
    observer.writeFinished = [&result](int finished) { result = finished; };
    model.SetObserver(observer);
    if (model.WriteToMedia() != 0) return kRefused;
    WaitUntilIdle();
    if (model.bytesShort() > 0)
        std::cerr << "tailwright-cli: the Flashpod needs " << model.bytesShort() << " bytes more for this write\n";
    return result;
}

void TerminalModel::Scan(const std::filesystem::path& folder) {
    if (model.ScanPackageFolder(folder) == 0) WaitUntilIdle();
}

}  // namespace tw::cli
