#pragma once
// What the media model reaches outside the program: the sizes of a volume, the settings store and
// the eject service. The program uses the platform's own; tests put doubles in their place, so the
// model runs on ordinary folders without a real volume, store or device.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/Eject.h"
#include "platform/qt/Settings.h"
#include "platform/qt/Volume.h"

namespace tw {

struct MediaServices {
    std::function<std::optional<VolumeInfo>(const std::filesystem::path&)> queryVolume = QueryVolume;
    SettingsStore* settings = &ProgramSettings();
    std::function<std::unique_ptr<CVolumeEjector>()> makeEjector = [] { return MakeVolumeEjector(); };
};

}  // namespace tw
