#pragma once
// The media model as the window holds it, for tests: the owner's event loop, a job runner, a
// recorder of every message, and doubles for the volume, the settings store and the eject
// service, so that the model runs on an ordinary folder without root. Header-only: only the test
// programs that use it link the model.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <map>
#include <string>
#include <vector>

#include "media/MediaModel.h"
#include "platform/Messages.h"
#include "platform/qt/JobRunner.h"

namespace tw::test {

// The process's Qt application, made once: the owner's thread needs an event loop for the ends of
// the model's jobs.
inline void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

class MemorySettings : public SettingsStore {
public:
    int Read(std::string_view name, std::string& value) const override {
        auto found = values.find(std::string(name));
        if (found == values.end()) return 2;
        value = found->second;
        return 0;
    }
    int Write(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
        return 0;
    }
    std::map<std::string, std::string> values;
};

class FakeEjector : public CVolumeEjector {
public:
    EjectOutcome EjectMedia(const std::string& drivePath, Messages& messages) override {
        requests.push_back(drivePath);
        if (outcome == EjectOutcome::Failed) messages.Show(61241);
        return outcome;
    }
    std::vector<std::string> requests;
    EjectOutcome outcome = EjectOutcome::Released;
};

struct ModelHarness {
    ModelHarness() {
        EnsureCoreApplication();
        Observe();
    }

    MediaServices Services() {
        MediaServices services;
        services.queryVolume = [this](const std::filesystem::path& folder) {
            return realVolume ? QueryVolume(folder) : volume;
        };
        services.settings = &settings;
        services.isDemoFlashpod = [this](const std::filesystem::path& drivePath) {
            return IsDemoFlashpodIn(drivePath, demoRoot);
        };
        services.makeEjector = [this] {
            struct Forward : CVolumeEjector {
                explicit Forward(FakeEjector& to) : to(to) {}
                EjectOutcome EjectMedia(const std::string& path, Messages& messages) override {
                    return to.EjectMedia(path, messages);
                }
                FakeEjector& to;
            };
            return std::unique_ptr<CVolumeEjector>(std::make_unique<Forward>(ejector));
        };
        return services;
    }

    // Runs the owner's event loop until the model is idle again (at most `limitMs`).
    bool WaitUntilIdle(int limitMs = 60000) {
        QElapsedTimer timer;
        timer.start();
        while (model.busy() != BusyState::Idle && timer.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return model.busy() == BusyState::Idle;
    }

    // WriteToMedia, the job and what follows it: 0 when the edits reached the media, kRefused
    // when a check refused or the write failed.
    int Write() {
        finished.reset();
        if (model.WriteToMedia() != 0) return kRefused;
        WaitUntilIdle();
        return finished.value_or(-1);
    }

    // A small FAT-like volume: 4 MiB in 4 KiB allocation units.
    std::optional<VolumeInfo> volume = VolumeInfo{4u << 20, 3u << 20, 4096};
    // The sizes of the real volume instead (a tmpfs the test mounted).
    bool realVolume = false;
    // Where the demo Flashpods are (none by default).
    std::filesystem::path demoRoot;
    RecordingMessages messages;
    MemorySettings settings;
    FakeEjector ejector;
    JobRunner runner;
    CMediaModel model{messages, runner, Services()};
    std::optional<int> finished;  // the result writeFinished reported

    // Records writeFinished, and calls `onChange` at each change notification.
    void Observe(std::function<void()> onChange = {}) {
        CMediaModel::Observer observer;
        observer.changed = std::move(onChange);
        observer.writeFinished = [this](int result) { finished = result; };
        model.SetObserver(observer);
    }
};

}  // namespace tw::test
