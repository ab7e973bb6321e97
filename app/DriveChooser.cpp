#include "app/DriveChooser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Pictures.h"
#include "app/UiText.h"
#include "media/DemoFlashpod.h"
#include "media/MediaModel.h"
#include "platform/qt/QtPath.h"

namespace tw::app {

namespace fs = std::filesystem;

namespace {

QString VolumeText(const QStorageInfo& volume) {
    QString name = volume.name();
    if (name.isEmpty()) name = volume.displayName();
    const QString size = QLocale().formattedDataSize(volume.bytesTotal(), 1, QLocale::DataSizeTraditionalFormat);
    return QStringLiteral("%1 (%2) - %3").arg(name, size, QDir::toNativeSeparators(volume.rootPath()));
}

}  // namespace

std::vector<DriveChoice> ListDriveChoices() {
    std::vector<DriveChoice> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        DriveChoice choice;
        choice.path = PathFromQt(volume.rootPath());
        choice.holdsFlashpod = CMediaModel::HoldsFlashpod(choice.path);
        choice.text = VolumeText(volume);
        volumes.push_back(std::move(choice));
    }
    std::stable_sort(volumes.begin(), volumes.end(), [](const DriveChoice& a, const DriveChoice& b) {
        if (a.holdsFlashpod != b.holdsFlashpod) return a.holdsFlashpod;
        return a.path < b.path;
    });
    volumes.push_back({DriveChoice::Kind::OtherFolder, UiText(texts::kOtherFolder), {}, false});
    volumes.push_back({DriveChoice::Kind::Demo, UiText(texts::kDemoFlashpod), {}, false});
    return volumes;
}

fs::path VolumeRootOf(const fs::path& folder) {
    const QStorageInfo volume(QtFromPath(folder));
    if (!volume.isValid()) return folder;
    return PathFromQt(volume.rootPath());
}

CDriveChooser::CDriveChooser(QWidget* parent, std::vector<DriveChoice> choices)
    : QDialog(parent), choices_(std::move(choices)), list_(new QListWidget(this)) {
    setWindowTitle(UiText(texts::kTitle));
    auto* prompt = new QLabel(UiText(kTextSelectDrive), this);
    prompt->setBuddy(list_);
    list_->setObjectName(QStringLiteral("driveList"));
    list_->setAccessibleName(UiText(kTextSelectDrive));
    for (const DriveChoice& choice : choices_) {
        auto* item = new QListWidgetItem(choice.text, list_);
        if (choice.holdsFlashpod || choice.kind == DriveChoice::Kind::Demo) item->setIcon(DriveIcon());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(list_, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // The first Flashpod, when there is one, is the likely choice.
    if (!choices_.empty() && choices_.front().holdsFlashpod) list_->setCurrentRow(0);
    resize(fontMetrics().averageCharWidth() * 60, sizeHint().height());
}

std::optional<DriveChoice> CDriveChooser::picked() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(choices_.size())) return std::nullopt;
    return choices_[static_cast<std::size_t>(row)];
}

std::optional<fs::path> ChooseMedia(QWidget* parent, const fs::path& current, int programRegion) {
    CDriveChooser chooser(parent, ListDriveChoices());
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    const std::optional<DriveChoice> choice = chooser.picked();
    if (!choice) return std::nullopt;
    switch (choice->kind) {
        case DriveChoice::Kind::Volume:
            return choice->path;
        case DriveChoice::Kind::OtherFolder: {
            const QString folder =
                QFileDialog::getExistingDirectory(parent, UiText(kTextSelectDrive), QtFromPath(current));
            if (folder.isEmpty()) return std::nullopt;
            return VolumeRootOf(PathFromQt(folder));
        }
        case DriveChoice::Kind::Demo: {
            fs::path folder, failed;
            if (PrepareDemoFlashpod(DemoFlashpodRoot(), programRegion, folder, &failed) != 0) {
                QMessageBox::warning(parent, UiText(texts::kTitle),
                                     UiText(texts::kDemoFlashpodFailed) + QtFromPath(failed));
                return std::nullopt;
            }
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace tw::app
