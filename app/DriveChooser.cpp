/*
 * Asks the user for a folder and returns it as a path ending in a separator, or nothing if the
 * user cancels.
 */
#include "app/DriveChooser.h"

#include <QFile>
#include <QFileDialog>

#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw::app {

std::optional<std::filesystem::path> ChooseMedia(QWidget* parent) {
    const std::string_view prompt = Text(kTextSelectDrive);
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size())));
    if (folder.isEmpty()) return std::nullopt;
    // encodeName gives the folder in the local file-name encoding. Appending "" adds the trailing
    // separator.
    return PathFromBytes(QFile::encodeName(folder).toStdString()) / "";
}

}  // namespace tw::app
