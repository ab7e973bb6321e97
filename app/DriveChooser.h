#pragma once
// The drive button's chooser: the folder where the Flashpod is mounted, or nothing when the user
// cancels.

#include <QWidget>
#include <filesystem>
#include <optional>

namespace tw::app {

std::optional<std::filesystem::path> ChooseMedia(QWidget* parent);

}  // namespace tw::app
