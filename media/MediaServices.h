#pragma once
// What the media model reaches outside the program: the sizes of a volume, the settings store,
// the eject service and where the program keeps its own demo Flashpods. The program uses the platform's own; tests put doubles in their place, so the
// model runs on ordinary folders without a real volume, store or device.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "media/DemoFlashpod.h"
#include "platform/qt/Eject.h"
#include "platform/qt/Settings.h"
#include "platform/qt/Volume.h"

namespace tw {

struct MediaServices {
    std::function<std::optional<VolumeInfo>(const std::filesystem::path&)> queryVolume = QueryVolume;
    SettingsStore* settings = &ProgramSettings();
    std::function<std::unique_ptr<CVolumeEjector>()> makeEjector = [] { return MakeVolumeEjector(); };
    // True for the program's own demo Flashpod (see DemoFlashpod.h).
    std::function<bool(const std::filesystem::path&)> isDemoFlashpod = [](const std::filesystem::path& drivePath) {
        return IsDemoFlashpodIn(drivePath, DemoFlashpodRoot());
    };
};

}  // namespace tw
