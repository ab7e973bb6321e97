/*
 * The main form. CreateControls builds every child and names it after its numeric id.
 * PlaceControls finds each one by that name and sets its geometry from kPlacements in dialog
 * units. OnInitialUpdate must run once after construction: it reads the setup, configures the
 * model, fills the folder box, starts the first scan and sets up anchored layout. After that, the
 * model's observer callbacks drive Redraw, EnableControls, the progress window and the package
 * rows. User actions such as buttons, keys, drags and dropped folders all become calls on the
 * model, whose display Redraw copies back into the views.
 */
#include "app/TailwrightView.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "app/DialogUnits.h"
#include "app/DriveChooser.h"
#include "app/FormAnchors.h"
#include "app/FormDrag.h"
#include "app/FormIds.h"
#include "app/GameModeDialog.h"
#include "app/MediaTreeDelegate.h"
#include "app/PackageList.h"
#include "app/Pictures.h"
#include "app/ProgressWindow.h"
#include "app/UiText.h"
#include "engine/PackageTypes.h"
#include "library/DroppedPackages.h"
#include "library/FolderBox.h"
#include "library/PackageDescription.h"
#include "library/PackageFolder.h"
#include "media/ProgramSetup.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "platform/WorkFolder.h"
#include "platform/qt/QtPath.h"

namespace tw::app {
namespace {

// The form in dialog units.
constexpr int kFormWidth = 443;
constexpr int kFormHeight = 303;

// Where each control stands in the form, in dialog units. The folder box is as high as its closed
// field; the list it drops is the toolkit's.
struct Placement {
    // This is matched against each control's object name, which Make sets to the decimal id.
    int32_t id;
    int x, y, width, height;
};
// A control with no entry keeps its size. An entry whose control does not exist is skipped.
constexpr Placement kPlacements[] = {
    {kIdBanner, 3, 5, 244, 17},           {kIdMediaGroup, 3, 26, 150, 247},
    {kIdMediaLabel, 44, 38, 67, 10},      {kIdDrivePathLabel, 20, 57, 40, 9},
    {kIdDrivePath, 64, 54, 41, 14},       {kIdDriveButton, 106, 54, 14, 14},
    {kIdTreeLabel, 7, 72, 74, 8},         {kIdMediaTree, 7, 85, 141, 100},
    {kIdGameModeLabel, 8, 188, 88, 8},    {kIdSlot1, 10, 204, 8, 8},
    {kIdSlot2, 10, 222, 8, 8},            {kIdSlot3, 10, 240, 8, 8},
    {kIdGameMode1, 18, 200, 129, 16},     {kIdGameMode2, 18, 218, 129, 16},
    {kIdGameMode3, 18, 236, 129, 16},     {kIdFreeUnitsLabel, 7, 258, 69, 8},
    {kIdFreeUnits, 80, 256, 67, 14},      {kIdWrite, 4, 281, 44, 19},
    {kIdUndo, 64, 281, 44, 19},           {kIdTrash, 129, 275, 24, 25},
    {kIdAdd, 155, 169, 22, 22},           {kIdLibraryGroup, 179, 26, 257, 273},
    {kIdFolderLabel, 183, 42, 35, 8},     {kIdFolderBox, 183, 54, 205, 14},
    {kIdBrowse, 391, 53, 40, 14},         {kIdPackageListLabel, 183, 75, 60, 8},
    {kIdPackageList, 183, 86, 249, 163},  {kIdDescriptionLabel, 183, 254, 136, 8},
    {kIdDescription, 183, 267, 249, 28},  {kIdDebug, 158, 243, 18, 14},
};

// The role under which an item of the media views keeps the model's item value, and the one under
// which it keeps its image.
constexpr int kValueRole = Qt::UserRole;
// StartDrag reads this to refuse tree items whose image is kSpTypeCode. Game mode items never
// carry it.
constexpr int kImageRole = Qt::UserRole + 1;

// A label keeps to its place: where its text is wider than the place at the form's font (fonts
// differ in their proportions), the text is drawn a little smaller rather than cut.
void FitLabelText(QLabel& label) {
    // The start is the parent's font, not the label's own, so a label shrunk earlier grows back
    // when its text becomes shorter.
    QFont font = label.parentWidget()->font();
    constexpr qreal kSmallest = 7.0;
    // The font shrinks in 0.5-point steps, for example 9, 8.5, 8. It stops at 7 points even if the
    // text is still too wide.
    while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(label.text()) > label.width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label.setFont(font);
}

template <typename Control>
Control* Make(QWidget* form, int32_t id, const QString& accessibleName) {
    auto* control = new Control(form);
    // PlaceControls and ClearSelectionsBut's callers find controls only through this name.
    control->setObjectName(QString::number(id));
    control->setAccessibleName(accessibleName);
    return control;
}

// Both the accessible name and the shown text come from UiText(text). The media label starts with
// an empty text that RedrawMediaSide fills later.
QLabel* MakeLabel(QWidget* form, int32_t id, std::string_view text) {
    auto* label = Make<QLabel>(form, id, UiText(text));
    label->setText(UiText(text));
    return label;
}

QPushButton* MakeButton(QWidget* form, int32_t id, const QString& text, const QString& accessibleName) {
    auto* button = Make<QPushButton>(form, id, accessibleName);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

// A report-style list: one selection, always shown.
QTreeWidget* MakeList(QWidget* form, int32_t id, std::string_view accessibleName, int columns) {
    auto* list = Make<QTreeWidget>(form, id, UiText(accessibleName));
    list->setColumnCount(columns);
    // The lists start without expand decorations; the media tree turns them back on after
    // MakeList.
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    return list;
}

}  // namespace

// No interface language is set here, so the setup's language is used unless InitInstance sets one
// from the command line.
CTailwrightView::Services CTailwrightView::PlatformServices() { return {MediaServices{}, TemporaryRoot(), std::nullopt}; }

CTailwrightView::CTailwrightView(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      messages_(this),
      model_(messages_, runner_, services_.media) {
    // The form's own font: the system's sans-serif dialog font at 9 points.
    QFont font = QApplication::font();
    font.setPointSize(9);
    setFont(font);
    // Leftovers of an earlier run go; without a work folder a write says why it cannot start.
    model_.PrepareTempFolder(services_.temporaryRoot);
    // The controls exist before the observer is set, because every callback below reaches into
    // them.
    CreateControls();
    CMediaModel::Observer observer;
    observer.changed = [this] { Redraw(); };
    observer.busyChanged = [this](BusyState) { EnableControls(); };
    observer.progressChanged = [this](const ProgressSnapshot& progress) {
        if (progressWindow_) progressWindow_->SetProgress(progress);
    };
    // Rows are appended as each batch of packages arrives during a scan.
    observer.packagesFound = [this](const std::vector<PackageEntry>&) { packageList_->SyncRows(); };
    model_.SetObserver(std::move(observer));
    messages_.SetProgressHandlers([this] { ShowProgressWindow(); }, [this] { HideProgressWindow(); });
}

// The handlers are cleared before the members go away, so late model or message callbacks can no
// longer reach this view's widgets.
CTailwrightView::~CTailwrightView() {
    messages_.SetProgressHandlers({}, {});
    model_.SetObserver({});
}

void CTailwrightView::CreateControls() {
    // Created in the form's order, so the group boxes lie beneath the controls they frame.
    banner_ = Make<QLabel>(this, kIdBanner, UiText(texts::kTitle));
    auto* mediaGroup = Make<QGroupBox>(this, kIdMediaGroup, UiText(texts::kFlashpodContents));
    mediaGroup->setTitle(UiText(texts::kFlashpodContents));
    mediaLabel_ = MakeLabel(this, kIdMediaLabel, "");
    MakeLabel(this, kIdDrivePathLabel, texts::kDrivePath);
    drivePath_ = Make<QLineEdit>(this, kIdDrivePath, UiText(texts::kDrivePath));
    driveButton_ = MakeButton(this, kIdDriveButton, {}, UiText(kTextTipDrivePath));
    driveButton_->setToolTip(UiText(kTextTipDrivePath));
    MakeLabel(this, kIdTreeLabel, texts::kCustomDataList);
    mediaTree_ = MakeList(this, kIdMediaTree, texts::kFlashpodContents, 1);
    mediaTree_->setHeaderHidden(true);
    mediaTree_->setRootIsDecorated(true);
    mediaTree_->setItemDelegate(new CMediaTreeDelegate(kValueRole, mediaTree_));
    MakeLabel(this, kIdGameModeLabel, texts::kGameModeCustomData);
    MakeLabel(this, kIdSlot1, "1");
    MakeLabel(this, kIdSlot2, "2");
    MakeLabel(this, kIdSlot3, "3");
    const int32_t gameIds[3] = {kIdGameMode1, kIdGameMode2, kIdGameMode3};
    const std::string_view gameNames[3] = {texts::kGameMode1, texts::kGameMode2, texts::kGameMode3};
    for (int i = 0; i < 3; ++i) {
        gameModes_[i] = MakeList(this, gameIds[i], gameNames[i], 1);
        gameModes_[i]->setHeaderHidden(true);
        gameModes_[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gameModes_[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    MakeLabel(this, kIdFreeUnitsLabel, texts::kFreeUnits);
    freeUnits_ = Make<QLineEdit>(this, kIdFreeUnits, UiText(texts::kFreeUnits));
    freeUnits_->setReadOnly(true);
    freeUnits_->setAlignment(Qt::AlignCenter);
    write_ = MakeButton(this, kIdWrite, UiText(texts::kWrite), UiText(texts::kWrite));
    undo_ = MakeButton(this, kIdUndo, UiText(texts::kUndo), UiText(texts::kUndo));
    trash_ = MakeButton(this, kIdTrash, {}, UiText(kTextTipTrash));
    trash_->setToolTip(UiText(kTextTipTrash));
    add_ = MakeButton(this, kIdAdd, QStringLiteral("<"), UiText(kTextTipAddButton));
    add_->setToolTip(UiText(kTextTipAddButton));
    auto* libraryGroup = Make<QGroupBox>(this, kIdLibraryGroup, UiText(texts::kCustomDataList));
    libraryGroup->setTitle(UiText(texts::kCustomDataList));
    // The library group is lowered first and the media group after it, so both end up below every
    // other control.
    libraryGroup->lower();
    mediaGroup->lower();
    MakeLabel(this, kIdFolderLabel, texts::kFolder);
    folderBox_ = Make<QComboBox>(this, kIdFolderBox, UiText(texts::kFolder));
    browse_ = MakeButton(this, kIdBrowse, UiText(texts::kBrowse), UiText(texts::kBrowse));
    MakeLabel(this, kIdPackageListLabel, texts::kCustomDataList);
    // The icon lookup goes through TypeImage, so the list sees the icons BuildImageList fills in
    // later. Until then it gets null icons.
    packageList_ = new CPackageList(model_, [this](int type) { return TypeImage(type); }, this);
    packageList_->setObjectName(QString::number(kIdPackageList));
    packageList_->setAccessibleName(UiText(texts::kCustomDataList));
    // A right click emits customContextMenuRequested, which leads to ShowPackageMenu.
    packageList_->setContextMenuPolicy(Qt::CustomContextMenu);
    MakeLabel(this, kIdDescriptionLabel, texts::kCustomDataDescription);
    description_ = Make<QPlainTextEdit>(this, kIdDescription, UiText(texts::kCustomDataDescription));
    description_->setReadOnly(true);
    // A control of the form that the user never sees.
    MakeButton(this, kIdDebug, QStringLiteral("debug"), QStringLiteral("debug"))->hide();

    connect(driveButton_, &QPushButton::clicked, this, &CTailwrightView::OnDriveButton);
    connect(write_, &QPushButton::clicked, this, &CTailwrightView::OnWrite);
    connect(undo_, &QPushButton::clicked, this, &CTailwrightView::OnUndo);
    connect(add_, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(trash_, &QPushButton::clicked, this, &CTailwrightView::OnTrash);
    // A double click, Enter and a drop on the media side all end in OnAdd.
    connect(packageList_, &QTreeWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(packageList_, &CPackageList::assignRequested, this, [this] { OnAdd(); });
    connect(packageList_, &QTreeWidget::itemSelectionChanged, this, &CTailwrightView::ShowDescription);
    connect(packageList_, &QWidget::customContextMenuRequested, this, &CTailwrightView::ShowPackageMenu);
    connect(packageList_, &CPackageList::pathsDropped, this, &CTailwrightView::OnPathsDropped);
    connect(browse_, &QPushButton::clicked, this, &CTailwrightView::OnBrowse);
    connect(folderBox_, &QComboBox::activated, this, &CTailwrightView::OnFolderChosen);
    // The viewports get the filter so that a mouse press in any list clears the selections of the
    // others.
    for (QTreeWidget* area : {static_cast<QTreeWidget*>(packageList_), mediaTree_, gameModes_[0], gameModes_[1],
                              gameModes_[2]})
        area->viewport()->installEventFilter(this);
    // Delete removes the selected entry of the media side.
    for (QTreeWidget* area : {mediaTree_, gameModes_[0], gameModes_[1], gameModes_[2]}) area->installEventFilter(this);
    // CFormDrag watches these five widgets. It asks StartDrag whether a drag may begin and calls
    // Drop when one lands.
    CFormDrag::Areas areas;
    areas.packageList = packageList_;
    areas.tree = mediaTree_;
    areas.gameModes = {gameModes_[0], gameModes_[1], gameModes_[2]};
    areas.trash = trash_;
    CFormDrag::Hooks hooks;
    hooks.start = [this](DragArea source, QPoint position) { return StartDrag(source, position); };
    hooks.drop = [this](DragArea source, DragArea target, const DragStart& start) { Drop(source, target, start); };
    drag_ = new CFormDrag(areas, std::move(hooks), this);
}

QSize CTailwrightView::formSize() const {
    // For example, the form is 443 × 303 dialog units, turned into pixels at the form's current
    // font.
    const DialogUnits units(font());
    return units.Rect(0, 0, kFormWidth, kFormHeight).size();
}

void CTailwrightView::PlaceControls() {
    const DialogUnits units(font());
    for (const Placement& place : kPlacements) {
        // Only direct children are searched, so a child of some other control with a matching name
        // is never moved.
        auto* control = findChild<QWidget*>(QString::number(place.id), Qt::FindDirectChildrenOnly);
        if (!control) continue;
        control->setGeometry(units.Rect(place.x, place.y, place.width, place.height));
        // Each label is fitted again once its width is known.
        if (auto* label = qobject_cast<QLabel*>(control)) FitLabelText(*label);
    }
}

// The view is given the form's size as its minimum only long enough for the frame's size hint to
// include it. The minimum is then cleared, so it does not hold the view later on. A view that is
// its own window is left alone.
void CTailwrightView::FitFrame() {
    QWidget* frame = window();
    if (frame == this) return;
    frame->setMinimumSize(0, 0);
    setMinimumSize(formSize());
    frame->resize(frame->sizeHint().expandedTo(frame->minimumSizeHint()));
    setMinimumSize(0, 0);
}

void CTailwrightView::BuildImageList() {
    typeIcons_.clear();
    // Index i holds the icon of type code i, so TypeImage can look up a code directly.
    for (int i = 0; i < TypeIconCount(); ++i) typeIcons_.push_back(TypeIcon(i));
}

QIcon CTailwrightView::TypeImage(int index) const {
    // A negative or too-high code gives a null icon rather than indexing out of range.
    return index >= 0 && static_cast<size_t>(index) < typeIcons_.size() ? typeIcons_[index] : QIcon();
}

void CTailwrightView::OnInitialUpdate() {
    // Controls are placed and the frame sized before anything else, because the anchored layout at
    // the end takes their geometry as its starting point.
    PlaceControls();
    FitFrame();
    model_.ResetMediaSide();
    // The banner is as large as its picture, when there is one.
    const QPixmap banner = TitleBanner(devicePixelRatioF());
    banner_->setPixmap(banner);
    if (!banner.isNull()) banner_->resize(banner.deviceIndependentSize().toSize());
    driveButton_->setIcon(DriveIcon());
    trash_->setIcon(TrashIcon());
    // The icon is 4 pixels smaller than the button on each axis, leaving a margin inside the
    // button.
    trash_->setIconSize(trash_->size() - QSize(4, 4));
    packageList_->SetHeaders();
    ProgramSetup setup = ReadProgramSetup(*services_.media.settings);
    // A language from the command line overrides the stored setup.
    if (services_.uiLanguage) setup.uiLanguage = *services_.uiLanguage;
    ConfigureModel(model_, setup);
    drivePath_->setText(QFile::decodeName(setup.drivePath.c_str()));
    BuildImageList();
    const FolderBox box = tw::FillFolderBox(ProgramDataFolder(), setup.samplePath, setup.customDataFolder);
    folderBox_->clear();
    for (const auto& item : box.items) folderBox_->addItem(QtFromPath(item));
    folderBox_->setCurrentIndex(0);
    // The model learns the folder before the scan starts, so the scan and later drops use the same
    // folder.
    model_.SetCustomDataFolder(box.current);
    model_.ScanPackageFolder(box.current);
    description_->setPlainText(UiText(kTextSelectPackageHint));
    // The anchors are set up from the form rectangle in pixels, after PlaceControls has put every
    // control in its starting place.
    layout_.Initialize(this, QRect(QPoint(0, 0), formSize()), kFormAnchors);
    if (QWidget* frame = window(); frame != this) {
        if (QScreen* screen = frame->screen()) {
            QRect placed = frame->frameGeometry();
            placed.moveCenter(screen->availableGeometry().center());
            frame->move(placed.topLeft());
        }
        // The starting size becomes the frame's minimum, so the window can grow but never shrink
        // below the form.
        frame->setMinimumSize(frame->size());
    }
    Redraw();
}

void CTailwrightView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Anchored controls move and stretch on every resize.
    layout_.Recalculate();
}

bool CTailwrightView::eventFilter(QObject* watched, QEvent* event) {
    // Only one list keeps a selection, and OnTrash and the drag code read which one it is.
    if (event->type() == QEvent::MouseButtonPress) ClearSelectionsBut(watched);
    // The filter is also installed on the media lists themselves, not just their viewports, so
    // Delete reaches it from those lists. Delete removes the media side's selection, but not while
    // a drag is running and never from the package list. The key press is consumed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        watched != packageList_ && !drag_->dragging()) {
        OnTrash();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CTailwrightView::ClearSelectionsBut(QObject* area) {
    for (QTreeWidget* list : {static_cast<QTreeWidget*>(packageList_), mediaTree_, gameModes_[0], gameModes_[1],
                              gameModes_[2]}) {
        // The clicked area arrives as a viewport, so each list is matched through its viewport.
        if (list->viewport() == area) continue;
        list->clearSelection();
        // The current item is cleared as well, because OnTrash treats the tree's current item as
        // chosen only while it is still selected.
        list->setCurrentItem(nullptr);
    }
}

bool CTailwrightView::editCommandsEnabled() const { return editCommandsEnabled_; }

void CTailwrightView::OnWrite() { model_.WriteToMedia(); }

void CTailwrightView::OnUndo() { model_.Undo(); }

void CTailwrightView::ShowProgressWindow() {
    // The window is owned here, and Cancel asks the model to stop the write.
    progressWindow_ = std::make_unique<CProgressWindow>(this, [this] { model_.CancelWrite(); });
    progressWindow_->show();
    // Centring comes after show, so the frame geometry includes the window's title bar.
    progressWindow_->CentreOver(*this);
}

// Resetting deletes the window, which is how the write's end removes it.
void CTailwrightView::HideProgressWindow() { progressWindow_.reset(); }

void CTailwrightView::OnDriveButton() {
    const std::optional<std::filesystem::path> chosen = ChooseMedia(this, model_.mediaPath(), model_.programRegion());
    // An empty result means no medium was chosen, and nothing changes.
    if (!chosen) return;
    // The path field is updated only when OpenDrive returns 0.
    if (model_.OpenDrive(*chosen) == 0) drivePath_->setText(QtFromPath(model_.drivePath()));
}

void CTailwrightView::OnAdd(int gameMode) {
    const PackageEntry* row = packageList_->SelectedRow();
    // Without a selected package, an add request does nothing.
    if (!row) return;
    // The callback asks the user for a game mode only if the model needs one. The selection is
    // cleared only when the assignment took place.
    if (model_.AssignSelectedPackage(row, gameMode, [this] { return AskGameModeChoice(this); }))
        packageList_->clearSelection();
}

void CTailwrightView::OnTrash() {
    MediaSelection selection;
    // A selected tree entry takes precedence. Otherwise the first game list that has a selection,
    // numbered 1 to 3, is chosen. With neither, a default selection is passed on.
    if (const QTreeWidgetItem* item = mediaTree_->currentItem(); item && item->isSelected()) {
        selection = MediaSelection::Tree(item->data(0, kValueRole).toInt());
    } else {
        for (int i = 0; i < 3; ++i) {
            if (gameModes_[i]->selectedItems().isEmpty()) continue;
            selection = MediaSelection::GameList(i + 1);
            break;
        }
    }
    model_.RemoveSelectedEntry(selection);
}

void CTailwrightView::OnFolderChosen(int index) {
    // The folder is taken from the item's text, so browsed and listed folders are treated the same
    // way.
    const std::filesystem::path folder = PathFromQt(folderBox_->itemText(index));
    model_.SetCustomDataFolder(folder);
    model_.ScanPackageFolder(folder);
}

void CTailwrightView::OnBrowse() {
    const QString chosen = QFileDialog::getExistingDirectory(this, UiText(kTextChooseFolder), folderBox_->currentText(),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return;
    // Earlier folders stay in the box, the chosen one on top, even when it is there already.
    folderBox_->insertItem(0, QDir::toNativeSeparators(chosen));
    folderBox_->setCurrentIndex(0);
    OnFolderChosen(0);
}

void CTailwrightView::OnPathsDropped(const std::vector<std::filesystem::path>& paths) {
    // Drops are ignored while the model is busy.
    if (model_.busy() != BusyState::Idle) return;
    // The folder is scanned again only when the copy returns true.
    if (CopyDroppedPackages(paths, model_.customDataFolder(), messages_))
        model_.ScanPackageFolder(model_.customDataFolder());
}

void CTailwrightView::ShowDescription() {
    const PackageEntry* row = packageList_->SelectedRow();
    if (!row) {
        description_->setPlainText(UiText(kTextSelectPackageHint));
        return;
    }
    // The interface language is the build's, unless the command line chose another.
    const std::string_view buildLanguage = model_.uiLanguage() == 2 ? "JP" : "US";
    description_->setPlainText(QString::fromStdString(PackageDescription(*row, buildLanguage, model_.uiLanguage())));
}

void CTailwrightView::ShowPackageMenu(QPoint position) {
    const PackageEntry* row = packageList_->SelectedRow();
    QMenu menu(this);
    QAction* readme = menu.addAction(UiText(texts::kMenuOpenReadme));
    QAction* location = menu.addAction(UiText(texts::kMenuOpenLocation));
    // The readme entry is active only for a selected package that has one. Open location is always
    // offered.
    readme->setEnabled(row && HasReadme(*row));
    // What the desktop opens is not reported when it fails.
    const auto open = [](const std::filesystem::path& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(QtFromPath(path))); };
    QAction* chosen = menu.exec(packageList_->viewport()->mapToGlobal(position));
    // The menu's own event loop may have seen a new scan begin.
    row = packageList_->SelectedRow();
    if (chosen == readme && row) {
        if (const auto file = PackageFolderFile(*row, kReadmeFileName)) open(*file);
    } else if (chosen == location) {
        // With no selected row, the location opened is the folder shown in the folder box.
        open(row ? PackageFolderOf(*row) : PathFromQt(folderBox_->currentText()));
    }
}

// Returning nullopt refuses the drag. A returned start carries what Drop needs later.
std::optional<DragStart> CTailwrightView::StartDrag(DragArea source, QPoint position) {
    DragStart start;
    switch (source) {
        case DragArea::PackageList: {
            const PackageEntry* row = packageList_->SelectedRow();
            // A grey row stays where it is.
            if (!row || model_.CannotFit(*row)) return std::nullopt;
            // The drag notes whether the package has the game type code.
            start.gamePackage = row->typeCode == kGameTypeCode;
            return start;
        }
        case DragArea::Tree: {
            const QTreeWidgetItem* item = mediaTree_->itemAt(position);
            if (!item) return std::nullopt;
            const int32_t value = item->data(0, kValueRole).toInt();
            // Placeholder entries and items whose image is kSpTypeCode cannot be dragged.
            if (IsPlaceholderValue(value) || item->data(0, kImageRole).toInt() == kSpTypeCode) return std::nullopt;
            start.treeValue = value;
            return start;
        }
        default: {
            // The game list is found from how far the source is past GameMode1 in DragArea.
            const QTreeWidget* list = gameModes_[static_cast<int>(source) - static_cast<int>(DragArea::GameMode1)];
            if (list->selectedItems().isEmpty() || list->topLevelItemCount() == 0) return std::nullopt;
            // A list whose first item holds a placeholder value has nothing real to drag.
            if (IsPlaceholderValue(list->topLevelItem(0)->data(0, kValueRole).toInt())) return std::nullopt;
            return start;
        }
    }
}

void CTailwrightView::Drop(DragArea source, DragArea target, const DragStart& start) {
    switch (target) {
        // A drop on the tree calls OnAdd(0). A drop on a game list passes its 1-based number, for
        // example GameMode2 gives 2.
        case DragArea::Tree: OnAdd(0); break;
        case DragArea::GameMode1:
        case DragArea::GameMode2:
        case DragArea::GameMode3: OnAdd(static_cast<int>(target) - static_cast<int>(DragArea::GameMode1) + 1); break;
        case DragArea::Trash:
            // A tree entry dropped on the trash is removed by the value recorded when the drag
            // began. Any other source is removed as its game list's number.
            if (source == DragArea::Tree) {
                model_.RemoveSelectedEntry(MediaSelection::Drag(start.treeValue));
            } else {
                model_.RemoveSelectedEntry(
                    MediaSelection::GameList(static_cast<int>(source) - static_cast<int>(DragArea::GameMode1) + 1));
            }
            break;
        default: break;
    }
}

// The media side is redrawn first, then the package rows and their grey state, then the
// description and the enabled controls.
void CTailwrightView::Redraw() {
    RedrawMediaSide();
    packageList_->SyncRows();
    // The grey rows follow the free units.
    packageList_->RedrawFit();
    // If the selection has gone, the description falls back to the hint.
    if (!packageList_->SelectedRow()) ShowDescription();
    EnableControls();
}

void CTailwrightView::RedrawMediaSide() {
    const MediaDisplay& display = model_.display();
    // The views are rebuilt from the model's display every time, so their item selections do not
    // survive a redraw.
    mediaTree_->clear();
    for (const DisplayItem& label : display.tree) {
        auto* top = new QTreeWidgetItem(mediaTree_, {UiText(label.text)});
        top->setIcon(0, TypeImage(label.image));
        top->setData(0, kValueRole, label.value);
        top->setData(0, kImageRole, label.image);
        for (const DisplayItem& entry : label.children) {
            auto* child = new QTreeWidgetItem(top, {UiText(entry.text)});
            child->setIcon(0, TypeImage(entry.image));
            child->setData(0, kValueRole, entry.value);
            child->setData(0, kImageRole, entry.image);
        }
    }
    mediaTree_->expandAll();
    for (int i = 0; i < 3; ++i) {
        const GameModeList& list = display.games[static_cast<size_t>(i)];
        gameModes_[i]->clear();
        // The whole list is drawn in one colour, the one the model gives it.
        QPalette palette = gameModes_[i]->palette();
        // The model's colour becomes the list's text colour.
        palette.setColor(QPalette::Text, QColor(list.textColor.r, list.textColor.g, list.textColor.b));
        gameModes_[i]->setPalette(palette);
        for (const DisplayItem& entry : list.items) {
            auto* item = new QTreeWidgetItem(gameModes_[i], {UiText(entry.text)});
            item->setIcon(0, TypeImage(entry.image));
            item->setData(0, kValueRole, entry.value);
        }
    }
    mediaLabel_->setText(UiText(model_.label()));
    // The label is fitted again, because the model may have changed its text.
    FitLabelText(*mediaLabel_);
    freeUnits_->setText(UiText(model_.freeUnitsText()));
}

void CTailwrightView::EnableControls() {
    // Any busy state turns off everything below. The media controls also need the model to allow
    // them.
    const bool idle = model_.busy() == BusyState::Idle;
    const bool media = idle && model_.mediaControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{mediaTree_, gameModes_[0], gameModes_[1], gameModes_[2],
                                                            add_, trash_})
        control->setEnabled(media);
    for (QWidget* control : std::initializer_list<QWidget*>{driveButton_, folderBox_, browse_, packageList_})
        control->setEnabled(idle);
    const bool edit = idle && model_.editCommandsEnabled();
    write_->setEnabled(edit);
    undo_->setEnabled(edit);
    // The signal is sent only when the state actually changes, not on every redraw.
    if (edit != editCommandsEnabled_) {
        editCommandsEnabled_ = edit;
        emit editCommandsChanged(edit);
    }
}

}  // namespace tw::app
