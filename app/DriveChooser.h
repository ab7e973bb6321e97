#pragma once
// The drive button's chooser: the mounted volumes (label, size, mount point), those that hold a
// Flashpod first, then "Other folder..." (a folder chooser whose choice is cut to its volume's
// root, as a drive chooser gives a drive root) and the program's own demo Flashpod.

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

class QListWidget;

namespace tw::app {

struct DriveChoice {
    enum class Kind { Volume, OtherFolder, Demo };
    Kind kind = Kind::Volume;
    QString text;                // what the list shows
    std::filesystem::path path;  // the volume's root; empty for the other two
    bool holdsFlashpod = false;
};

// The volumes mounted now, those that hold a Flashpod first (each group by mount point), then
// the other folder and the demo Flashpod.
std::vector<DriveChoice> ListDriveChoices();

// The root of the volume that holds `folder` (the drive root on Windows, the mount point
// elsewhere); `folder` itself when its volume cannot be told.
std::filesystem::path VolumeRootOf(const std::filesystem::path& folder);

class CDriveChooser : public QDialog {
    Q_OBJECT
public:
    CDriveChooser(QWidget* parent, std::vector<DriveChoice> choices);
    // The row picked; nothing before a pick.
    std::optional<DriveChoice> picked() const;

private:
    std::vector<DriveChoice> choices_;
    QListWidget* list_;
};

// Shows the chooser and turns the pick into a drive path: a volume's root; the root of the volume
// of a folder chosen with the folder chooser (starting at `current`); the demo Flashpod of
// `programRegion`, made on first use. Nothing when the user cancels or the demo cannot be made
// (the reason is shown through a message box).
std::optional<std::filesystem::path> ChooseMedia(QWidget* parent, const std::filesystem::path& current,
                                                 int programRegion);

}  // namespace tw::app
