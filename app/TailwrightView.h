#pragma once
// The form that fills the main window. The left half shows what the media holds (drive path,
// contents tree, the three Game Mode slots, free units, Write, Undo and trash); the right half the
// Custom Data library on the PC (folder, package list, description). The view owns the media
// model, draws it after every change the model reports and hands every gesture to it: the model
// decides, the view never keeps a rule of its own.

#include <QIcon>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/FormLayout.h"
#include "app/WindowMessages.h"
#include "media/MediaModel.h"
#include "media/MediaServices.h"
#include "platform/qt/JobRunner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tw::app {

class CFormDrag;
class CPackageList;
class CProgressWindow;
enum class DragArea;
struct DragStart;

class CTailwrightView : public QWidget {
    Q_OBJECT

public:
    // What the form reaches outside the program. The program uses the platform's own; tests put
    // a settings store, a volume and a temporary folder of their own in their place.
    struct Services {
        MediaServices media;
        std::filesystem::path temporaryRoot;  // where the write's work folder is made
        std::optional<int> uiLanguage;         // the interface language asked for; the build's when none
    };
    static Services PlatformServices();

    explicit CTailwrightView(Services services, QWidget* parent = nullptr);
    ~CTailwrightView() override;

    // The first update: the controls at their places, the frame fitted around the form and
    // centred, the settings read, the folder box filled and scanned, the layout set up. Runs at
    // start and again when the form starts over.
    void OnInitialUpdate();

    // The form's size at its font.
    QSize formSize() const;

    // Whether Write (and with it Undo) can be used now.
    bool editCommandsEnabled() const;
    void OnWrite();
    void OnUndo();

    CMediaModel& model() { return model_; }
    WindowMessages& messages() { return messages_; }

signals:
    // The Write and Undo commands became usable or unusable.
    void editCommandsChanged(bool enabled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void PlaceControls();
    void FitFrame();
    void FillFolderBox();
    void BuildImageList();

    void OnDriveButton();
    // Assigns the selected package: 0 asks for the game mode of a game package, 1 to 3 take it.
    void OnAdd(int gameMode = 0);
    void OnTrash();
    void OnBrowse();
    void OnFolderChosen(int index);
    void OnPathsDropped(const std::vector<std::filesystem::path>& paths);
    void ShowDescription();
    void ShowPackageMenu(QPoint position);
    // A drag within the form: whether it may start, and what its drop does.
    std::optional<DragStart> StartDrag(DragArea source, QPoint position);
    void Drop(DragArea source, DragArea target, const DragStart& start);
    // The progress window of a write: shown centred over the form when the write starts, gone
    // when it ends.
    void ShowProgressWindow();
    void HideProgressWindow();

    // Draws the model as it stands.
    void Redraw();
    void RedrawMediaSide();
    void EnableControls();
    // One selection area at a time: a click in one clears the others.
    void ClearSelectionsBut(QObject* area);
    QIcon TypeImage(int index) const;

    Services services_;
    WindowMessages messages_;
    JobRunner runner_;
    CMediaModel model_;
    CFormLayout layout_;
    std::vector<QIcon> typeIcons_;  // the icon strip, image i for type code i

    QLabel* banner_ = nullptr;
    QLabel* mediaLabel_ = nullptr;
    QLineEdit* drivePath_ = nullptr;
    QPushButton* driveButton_ = nullptr;
    QTreeWidget* mediaTree_ = nullptr;
    QTreeWidget* gameModes_[3] = {};
    QLineEdit* freeUnits_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* trash_ = nullptr;
    QPushButton* add_ = nullptr;
    QComboBox* folderBox_ = nullptr;
    QPushButton* browse_ = nullptr;
    CPackageList* packageList_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    bool editCommandsEnabled_ = false;
    CFormDrag* drag_ = nullptr;
    std::unique_ptr<CProgressWindow> progressWindow_;
};

}  // namespace tw::app
