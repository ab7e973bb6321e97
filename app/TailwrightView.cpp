#include "app/TailwrightView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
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
#include "app/FormIds.h"
#include "app/GameModeDialog.h"
#include "app/MediaTreeDelegate.h"
#include "app/Pictures.h"
#include "app/ProgressWindow.h"
#include "library/FolderBox.h"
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
    int32_t id;
    int x, y, width, height;
};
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

// Columns of the package list; the hidden ones carry the row's values.
constexpr int kPackageColumns = 10;
constexpr int kVisiblePackageColumns = 3;

// The role under which an item keeps its value: the model's item value in the media views, the
// row's index in the model's package rows in the package list.
constexpr int kValueRole = Qt::UserRole;

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A label keeps to its place: where its text is wider than the place at the form's font (fonts
// differ in their proportions), the text is drawn a little smaller rather than cut.
void FitLabelText(QLabel& label) {
    QFont font = label.parentWidget()->font();
    constexpr qreal kSmallest = 7.0;
    while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(label.text()) > label.width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label.setFont(font);
}

template <typename Control>
Control* Make(QWidget* form, int32_t id, const QString& accessibleName) {
    auto* control = new Control(form);
    control->setObjectName(QString::number(id));
    control->setAccessibleName(accessibleName);
    return control;
}

QLabel* MakeLabel(QWidget* form, int32_t id, std::string_view text) {
    auto* label = Make<QLabel>(form, id, FromUtf8(text));
    label->setText(FromUtf8(text));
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
    auto* list = Make<QTreeWidget>(form, id, FromUtf8(accessibleName));
    list->setColumnCount(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    return list;
}

}  // namespace

CTailwrightView::Services CTailwrightView::PlatformServices() { return {MediaServices{}, TemporaryRoot()}; }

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
    CreateControls();
    CMediaModel::Observer observer;
    observer.changed = [this] { Redraw(); };
    observer.busyChanged = [this](BusyState) { EnableControls(); };
    observer.progressChanged = [this](const ProgressSnapshot& progress) {
        if (progressWindow_) progressWindow_->SetProgress(progress);
    };
    observer.packagesFound = [this](const std::vector<PackageEntry>&) { SyncPackageRows(); };
    model_.SetObserver(std::move(observer));
    messages_.SetProgressHandlers([this] { ShowProgressWindow(); }, [this] { HideProgressWindow(); });
}

CTailwrightView::~CTailwrightView() {
    messages_.SetProgressHandlers({}, {});
    model_.SetObserver({});
}

void CTailwrightView::CreateControls() {
    // Created in the form's order, so the group boxes lie beneath the controls they frame.
    banner_ = Make<QLabel>(this, kIdBanner, FromUtf8(texts::kTitle));
    auto* mediaGroup = Make<QGroupBox>(this, kIdMediaGroup, FromUtf8(texts::kFlashpodContents));
    mediaGroup->setTitle(FromUtf8(texts::kFlashpodContents));
    mediaLabel_ = MakeLabel(this, kIdMediaLabel, "");
    MakeLabel(this, kIdDrivePathLabel, texts::kDrivePath);
    drivePath_ = Make<QLineEdit>(this, kIdDrivePath, FromUtf8(texts::kDrivePath));
    driveButton_ = MakeButton(this, kIdDriveButton, {}, FromUtf8(Text(kTextTipDrivePath)));
    driveButton_->setToolTip(FromUtf8(Text(kTextTipDrivePath)));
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
    freeUnits_ = Make<QLineEdit>(this, kIdFreeUnits, FromUtf8(texts::kFreeUnits));
    freeUnits_->setReadOnly(true);
    freeUnits_->setAlignment(Qt::AlignCenter);
    write_ = MakeButton(this, kIdWrite, FromUtf8(texts::kWrite), FromUtf8(texts::kWrite));
    undo_ = MakeButton(this, kIdUndo, FromUtf8(texts::kUndo), FromUtf8(texts::kUndo));
    trash_ = MakeButton(this, kIdTrash, {}, FromUtf8(Text(kTextTipTrash)));
    trash_->setToolTip(FromUtf8(Text(kTextTipTrash)));
    add_ = MakeButton(this, kIdAdd, QStringLiteral("<"), FromUtf8(Text(kTextTipAddButton)));
    add_->setToolTip(FromUtf8(Text(kTextTipAddButton)));
    auto* libraryGroup = Make<QGroupBox>(this, kIdLibraryGroup, FromUtf8(texts::kCustomDataList));
    libraryGroup->setTitle(FromUtf8(texts::kCustomDataList));
    libraryGroup->lower();
    mediaGroup->lower();
    MakeLabel(this, kIdFolderLabel, texts::kFolder);
    folderBox_ = Make<QComboBox>(this, kIdFolderBox, FromUtf8(texts::kFolder));
    browse_ = MakeButton(this, kIdBrowse, FromUtf8(texts::kBrowse), FromUtf8(texts::kBrowse));
    MakeLabel(this, kIdPackageListLabel, texts::kCustomDataList);
    packageList_ = MakeList(this, kIdPackageList, texts::kCustomDataList, kPackageColumns);
    MakeLabel(this, kIdDescriptionLabel, texts::kCustomDataDescription);
    description_ = Make<QPlainTextEdit>(this, kIdDescription, FromUtf8(texts::kCustomDataDescription));
    description_->setReadOnly(true);
    // A control of the form that the user never sees.
    MakeButton(this, kIdDebug, QStringLiteral("debug"), QStringLiteral("debug"))->hide();

    connect(driveButton_, &QPushButton::clicked, this, &CTailwrightView::OnDriveButton);
    connect(write_, &QPushButton::clicked, this, &CTailwrightView::OnWrite);
    connect(undo_, &QPushButton::clicked, this, &CTailwrightView::OnUndo);
    connect(add_, &QPushButton::clicked, this, &CTailwrightView::OnAdd);
    connect(trash_, &QPushButton::clicked, this, &CTailwrightView::OnTrash);
    connect(packageList_, &QTreeWidget::itemDoubleClicked, this, &CTailwrightView::OnAdd);
    connect(folderBox_, &QComboBox::activated, this, &CTailwrightView::OnFolderChosen);
    for (QTreeWidget* area : {packageList_, mediaTree_, gameModes_[0], gameModes_[1], gameModes_[2]})
        area->viewport()->installEventFilter(this);
}

QSize CTailwrightView::formSize() const {
    const DialogUnits units(font());
    return units.Rect(0, 0, kFormWidth, kFormHeight).size();
}

void CTailwrightView::PlaceControls() {
    const DialogUnits units(font());
    for (const Placement& place : kPlacements) {
        auto* control = findChild<QWidget*>(QString::number(place.id), Qt::FindDirectChildrenOnly);
        if (!control) continue;
        control->setGeometry(units.Rect(place.x, place.y, place.width, place.height));
        if (auto* label = qobject_cast<QLabel*>(control)) FitLabelText(*label);
    }
}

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
    for (int i = 0; i < TypeIconCount(); ++i) typeIcons_.push_back(TypeIcon(i));
}

QIcon CTailwrightView::TypeImage(int index) const {
    return index >= 0 && static_cast<size_t>(index) < typeIcons_.size() ? typeIcons_[index] : QIcon();
}

void CTailwrightView::OnInitialUpdate() {
    PlaceControls();
    FitFrame();
    model_.ResetMediaSide();
    // The banner is as large as its picture, when there is one.
    const QPixmap banner = TitleBanner(devicePixelRatioF());
    banner_->setPixmap(banner);
    if (!banner.isNull()) banner_->resize(banner.deviceIndependentSize().toSize());
    driveButton_->setIcon(DriveIcon());
    trash_->setIcon(TrashIcon());
    trash_->setIconSize(trash_->size() - QSize(4, 4));
    packageList_->setHeaderLabels({FromUtf8(Text(kTextColumnType)), FromUtf8(Text(kTextColumnName)),
                                   FromUtf8(Text(kTextColumnUnits))});
    for (int column = kVisiblePackageColumns; column < kPackageColumns; ++column)
        packageList_->setColumnHidden(column, true);
    const ProgramSetup setup = ReadProgramSetup(*services_.media.settings);
    ConfigureModel(model_, setup);
    drivePath_->setText(QFile::decodeName(setup.drivePath.c_str()));
    BuildImageList();
    const FolderBox box = tw::FillFolderBox(ProgramDataFolder(), setup.samplePath, setup.customDataFolder);
    folderBox_->clear();
    for (const auto& item : box.items) folderBox_->addItem(QtFromPath(item));
    folderBox_->setCurrentIndex(0);
    model_.SetCustomDataFolder(box.current);
    model_.ScanPackageFolder(box.current);
    description_->setPlainText(FromUtf8(Text(kTextSelectPackageHint)));
    layout_.Initialize(this, QRect(QPoint(0, 0), formSize()), kFormAnchors);
    if (QWidget* frame = window(); frame != this) {
        if (QScreen* screen = frame->screen()) {
            QRect placed = frame->frameGeometry();
            placed.moveCenter(screen->availableGeometry().center());
            frame->move(placed.topLeft());
        }
        frame->setMinimumSize(frame->size());
    }
    Redraw();
}

void CTailwrightView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout_.Recalculate();
}

bool CTailwrightView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) ClearSelectionsBut(watched);
    return QWidget::eventFilter(watched, event);
}

void CTailwrightView::ClearSelectionsBut(QObject* area) {
    for (QTreeWidget* list : {packageList_, mediaTree_, gameModes_[0], gameModes_[1], gameModes_[2]}) {
        if (list->viewport() == area) continue;
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
}

bool CTailwrightView::editCommandsEnabled() const { return editCommandsEnabled_; }

void CTailwrightView::OnWrite() { model_.WriteToMedia(); }

void CTailwrightView::OnUndo() { model_.Undo(); }

void CTailwrightView::ShowProgressWindow() {
    progressWindow_ = std::make_unique<CProgressWindow>(this, [this] { model_.CancelWrite(); });
    progressWindow_->show();
    progressWindow_->CentreOver(*this);
}

void CTailwrightView::HideProgressWindow() { progressWindow_.reset(); }

void CTailwrightView::OnDriveButton() {
    const std::optional<std::filesystem::path> chosen = ChooseMedia(this, model_.mediaPath(), model_.programRegion());
    if (!chosen) return;
    if (model_.OpenDrive(*chosen) == 0) drivePath_->setText(QtFromPath(model_.drivePath()));
}

void CTailwrightView::OnAdd() {
    const QTreeWidgetItem* item = packageList_->currentItem();
    if (!item || !item->isSelected()) return;
    const auto& rows = model_.packageRows();
    const qsizetype index = item->data(0, kValueRole).toLongLong();
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
    model_.AssignSelectedPackage(&rows[static_cast<size_t>(index)], 0, [this] { return AskGameModeChoice(this); });
}

void CTailwrightView::OnTrash() {
    MediaSelection selection;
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
    const std::filesystem::path folder = PathFromQt(folderBox_->itemText(index));
    model_.SetCustomDataFolder(folder);
    model_.ScanPackageFolder(folder);
}

void CTailwrightView::Redraw() {
    RedrawMediaSide();
    SyncPackageRows();
    EnableControls();
}

void CTailwrightView::RedrawMediaSide() {
    const MediaDisplay& display = model_.display();
    mediaTree_->clear();
    for (const DisplayItem& label : display.tree) {
        auto* top = new QTreeWidgetItem(mediaTree_, {FromUtf8(label.text)});
        top->setIcon(0, TypeImage(label.image));
        top->setData(0, kValueRole, label.value);
        for (const DisplayItem& entry : label.children) {
            auto* child = new QTreeWidgetItem(top, {FromUtf8(entry.text)});
            child->setIcon(0, TypeImage(entry.image));
            child->setData(0, kValueRole, entry.value);
        }
    }
    mediaTree_->expandAll();
    for (int i = 0; i < 3; ++i) {
        const GameModeList& list = display.games[static_cast<size_t>(i)];
        gameModes_[i]->clear();
        // The whole list is drawn in one colour, the one the model gives it.
        QPalette palette = gameModes_[i]->palette();
        palette.setColor(QPalette::Text, QColor(list.textColor.r, list.textColor.g, list.textColor.b));
        gameModes_[i]->setPalette(palette);
        for (const DisplayItem& entry : list.items) {
            auto* item = new QTreeWidgetItem(gameModes_[i], {FromUtf8(entry.text)});
            item->setIcon(0, TypeImage(entry.image));
            item->setData(0, kValueRole, entry.value);
        }
    }
    mediaLabel_->setText(FromUtf8(model_.label()));
    FitLabelText(*mediaLabel_);
    freeUnits_->setText(FromUtf8(model_.freeUnitsText()));
}

void CTailwrightView::SyncPackageRows() {
    const auto& rows = model_.packageRows();
    if (static_cast<size_t>(packageList_->topLevelItemCount()) > rows.size()) packageList_->clear();
    for (size_t i = static_cast<size_t>(packageList_->topLevelItemCount()); i < rows.size(); ++i) {
        const PackageEntry& row = rows[i];
        const QString fp = row.customVersion == 1 ? QStringLiteral("---") : QString::number(row.fpUnits);
        auto* item = new QTreeWidgetItem(
            packageList_, {FromUtf8(row.typeLabel), FromUtf8(row.name), QString::number(row.customUnits) + u'/' + fp,
                           QString::number(row.customUnits), QString::number(row.fpUnits), FromUtf8(row.regionText),
                           QtFromPath(row.filePath), FromUtf8(row.fileName), QString::number(row.customVersion),
                           QString::number(row.spLevel)});
        item->setIcon(0, TypeImage(row.typeCode));
        item->setData(0, kValueRole, static_cast<qlonglong>(i));
    }
}

void CTailwrightView::EnableControls() {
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
    if (edit != editCommandsEnabled_) {
        editCommandsEnabled_ = edit;
        emit editCommandsChanged(edit);
    }
}

}  // namespace tw::app
