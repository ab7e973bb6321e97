#pragma once
// The package list of the form: one row per package of the Custom Data folder, in the order the
// scan delivered them until the user sorts by a column. Three columns are shown (type, name,
// Custom/FP); seven hidden ones carry the rest of each row's values. A row whose package cannot
// be assigned now is drawn light grey. Folders dropped onto it from the desktop's file manager
// are handed on, as is Enter, which assigns the selected package.

#include <QTreeWidget>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "library/PackageFile.h"

namespace tw {
class CMediaModel;
}

namespace tw::app {

class CPackageList : public QTreeWidget {
    Q_OBJECT

public:
    // `model` keeps the rows and decides which fit; `typeImage` gives the icon of a type code.
    CPackageList(const CMediaModel& model, std::function<QIcon(int)> typeImage, QWidget* parent);

    // The column headers, in the interface's texts.
    void SetHeaders();
    // Shows the model's rows: appends those not shown yet; after a new scan began, starts over.
    void SyncRows();
    // The shown columns' widths from the width of the client area.
    void FitColumns();
    // A click on the header of `column`: rising order, or the other way round when it is the
    // column sorted last.
    void SortByColumn(int column);
    // Draws every row again, so that the grey ones follow the free units.
    void RedrawFit();

    // The package of the first selected row; null when none is selected.
    const PackageEntry* SelectedRow() const;
    // The model's index of the package shown in `item`.
    static std::size_t RowIndexOf(const QTreeWidgetItem& item);

    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }

signals:
    // Enter or Return on the list: the selected package is to be assigned.
    void assignRequested();
    // Folders (or files) dropped from outside the program.
    void pathsDropped(const std::vector<std::filesystem::path>& paths);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const CMediaModel& model_;
    std::function<QIcon(int)> typeImage_;
    int sortColumn_ = -1;  // none sorted yet
    bool sortAscending_ = true;
};

}  // namespace tw::app
