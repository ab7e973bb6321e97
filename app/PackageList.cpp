/*
 * A flat, single-selection tree widget listing the model's package rows. It greys rows that cannot
 * be assigned now, sorts on header clicks and accepts local files dropped from outside. Each item
 * keeps its row index in the model under kRowRole, so painting, sorting and selection find the
 * package whatever the displayed order. SyncRows appends only rows beyond those shown, or rebuilds
 * when the model shrank. Return emits assignRequested and a drop emits pathsDropped, leaving the
 * work to the receiver.
 */
#include "app/PackageList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QUrl>

#include "app/UiText.h"
#include "library/PackageColumns.h"
#include "media/MediaModel.h"
#include "platform/TextDecoding.h"
#include "platform/qt/QtPath.h"

namespace tw::app {
namespace {

// The role under which a row keeps the index of its package in the model's rows.
constexpr int kRowRole = Qt::UserRole;

const QColor kFitText(0x00, 0x00, 0x00);
const QColor kCannotFitText(0xD2, 0xD2, 0xD2);

// Draws a row in black, or light grey when its package cannot be assigned now; asked at every
// paint, so the colour always follows the model.
class GreyingDelegate : public QStyledItemDelegate {
public:
    GreyingDelegate(const CMediaModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto& rows = model_.packageRows();
        // The row index lives on column 0, so every cell looks it up there; an index past the
        // model's rows is drawn black rather than read.
        const auto row = index.siblingAtColumn(0).data(kRowRole).toULongLong();
        const bool grey = row < rows.size() && model_.CannotFit(rows[row]);
        option->palette.setColor(QPalette::Text, grey ? kCannotFitText : kFitText);
        // HighlightedText changes only for grey rows, so a selected row that fits keeps the
        // style's selection colour.
        if (grey) option->palette.setColor(QPalette::HighlightedText, kCannotFitText);
    }

private:
    const CMediaModel& model_;
};

// Local paths of a drag from outside; empty when it carries anything else.
std::vector<std::filesystem::path> DroppedPaths(const QMimeData* data) {
    std::vector<std::filesystem::path> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // One non-local URL rejects the whole drag, so a mix of files and links is never half
        // accepted.
        if (!url.isLocalFile()) return {};
        paths.push_back(PathFromQt(url.toLocalFile()));
    }
    return paths;
}

}  // namespace

CPackageList::CPackageList(const CMediaModel& model, std::function<QIcon(int)> typeImage, QWidget* parent)
    : QTreeWidget(parent), model_(model), typeImage_(std::move(typeImage)) {
    setColumnCount(kPackageColumnCount);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setItemDelegate(new GreyingDelegate(model_, this));
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CPackageList::SortByColumn);
    for (int column = kShownPackageColumns; column < kPackageColumnCount; ++column) setColumnHidden(column, true);
}

void CPackageList::SetHeaders() {
    QStringList headers{UiText(kTextColumnType), UiText(kTextColumnName), UiText(kTextColumnUnits)};
    while (headers.size() < kPackageColumnCount) headers << QString();
    setHeaderLabels(headers);
}

std::size_t CPackageList::RowIndexOf(const QTreeWidgetItem& item) {
    return static_cast<std::size_t>(item.data(0, kRowRole).toULongLong());
}

void CPackageList::SyncRows() {
    const auto& rows = model_.packageRows();
    const auto shown = static_cast<std::size_t>(topLevelItemCount());
    // Shown items are kept and only new rows appended; fewer rows than items rebuilds from row 0.
    // With 5 shown and 8 rows, rows 5 to 7 are added; with 8 shown and 5 rows, all 5 are rebuilt.
    if (shown > rows.size()) clear();
    const int language = model_.uiLanguage();
    QList<QTreeWidgetItem*> added;
    for (std::size_t i = static_cast<std::size_t>(topLevelItemCount()); i < rows.size(); ++i) {
        const PackageEntry& row = rows[i];
        QStringList texts;
        for (int column = 0; column < kPackageColumnCount; ++column) {
            const std::string text = PackageColumnText(row, column);
            // The header's texts are decoded by the interface language; the path is the system's.
            if (column <= 1) texts << QString::fromStdString(DecodeForDisplay(text, language));
            else if (column == 6) texts << QtFromPath(row.filePath);
            else texts << QString::fromStdString(text);
        }
        auto* item = new QTreeWidgetItem(texts);
        item->setIcon(0, typeImage_(row.typeCode));
        // The model index is stored rather than the position, so it survives sorting.
        item->setData(0, kRowRole, static_cast<qulonglong>(i));
        added << item;
    }
    if (!added.isEmpty()) addTopLevelItems(added);
}

void CPackageList::FitColumns() {
    const PackageColumnWidths widths = FitPackageColumns(viewport()->width());
    header()->resizeSection(0, widths.type);
    header()->resizeSection(1, widths.name);
    header()->resizeSection(2, widths.units);
}

void CPackageList::SortByColumn(int column) {
    if (column < 0 || column >= kPackageColumnCount) return;
    if (column == sortColumn_) {
        // A second click on the same column flips the direction; a new column starts ascending.
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    const auto& rows = model_.packageRows();
    const std::vector<std::size_t> order = SortPackageRows(rows, column, sortAscending_);
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    // Items by the index of their package, then back into the list in the new order.
    std::vector<QTreeWidgetItem*> byRow(rows.size(), nullptr);
    for (QTreeWidgetItem* item : items)
        if (const std::size_t row = RowIndexOf(*item); row < byRow.size()) byRow[row] = item;
    QList<QTreeWidgetItem*> sorted;
    // Rows of the new order that have no item are skipped.
    for (std::size_t row : order)
        if (byRow[row]) sorted << byRow[row];
    addTopLevelItems(sorted);
}

void CPackageList::RedrawFit() {
    // Holding updates makes the repaint and the column fit appear as one redraw.
    setUpdatesEnabled(false);
    viewport()->update();
    FitColumns();
    setUpdatesEnabled(true);
}

const PackageEntry* CPackageList::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return nullptr;
    const auto& rows = model_.packageRows();
    const std::size_t row = RowIndexOf(*selected.front());
    // Null when nothing is selected or the stored index is past the model's rows.
    return row < rows.size() ? &rows[row] : nullptr;
}

bool CPackageList::viewportEvent(QEvent* event) {
    const bool handled = QTreeWidget::viewportEvent(event);
    // The base class handles the resize first, so FitColumns reads the viewport's new width.
    if (event->type() == QEvent::Resize) FitColumns();
    return handled;
}

void CPackageList::keyPressEvent(QKeyEvent* event) {
    // Return and Enter never reach the base class, so its own handling of them does not run.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit assignRequested();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CPackageList::dragEnterEvent(QDragEnterEvent* event) {
    // Ignoring refuses the drag over the list; accepting as a copy leaves the dragged files where
    // they are.
    if (DroppedPaths(event->mimeData()).empty()) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CPackageList::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedPaths(event->mimeData()).empty()) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CPackageList::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> paths = DroppedPaths(event->mimeData());
    if (paths.empty()) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit pathsDropped(paths);
}

}  // namespace tw::app
