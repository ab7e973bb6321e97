/*
 * Runs a drag between the form's lists by watching mouse and key events itself, without Qt's
 * drag-and-drop. A left press records which viewport it landed in and where. Once the pointer has
 * moved the start-drag distance with the button held, Begin asks the start hook what the drag
 * carries, shows an image of the rows and pushes an override cursor. Later moves go to Move, which
 * places the image and switches the cursor by DropAllowed. The release or Escape goes to End,
 * which clears the drag and queues the drop hook for an allowed drop.
 */
#include "app/FormDrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace tw::app {

// A package-list drag may always go to the tree, and to a Game Mode list only when the start hook
// marked it a game package. Tree and Game Mode drags go only to the trash. A None or Trash source
// allows nothing.
bool DropAllowed(DragArea source, DragArea target, const DragStart& start) {
    switch (source) {
        case DragArea::PackageList:
            if (target == DragArea::Tree) return true;
            return start.gamePackage && (target == DragArea::GameMode1 || target == DragArea::GameMode2 ||
                                         target == DragArea::GameMode3);
        case DragArea::Tree:
        case DragArea::GameMode1:
        case DragArea::GameMode2:
        case DragArea::GameMode3: return target == DragArea::Trash;
        default: return false;
    }
}

CFormDrag::CFormDrag(Areas areas, Hooks hooks, QObject* parent)
    : QObject(parent), areas_(areas), hooks_(std::move(hooks)) {
    // Mouse events reach the viewport and key events such as Escape reach the focused view, so
    // both are filtered. Every view in Areas must be set, because ViewOf's result is used
    // unchecked.
    for (DragArea area : {DragArea::PackageList, DragArea::Tree, DragArea::GameMode1, DragArea::GameMode2,
                          DragArea::GameMode3}) {
        QAbstractItemView* view = ViewOf(area);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }
}

CFormDrag::~CFormDrag() {
    if (dragging()) QApplication::restoreOverrideCursor();
}

QAbstractItemView* CFormDrag::ViewOf(DragArea area) const {
    switch (area) {
        case DragArea::PackageList: return areas_.packageList;
        case DragArea::Tree: return areas_.tree;
        case DragArea::GameMode1: return areas_.gameModes[0];
        case DragArea::GameMode2: return areas_.gameModes[1];
        case DragArea::GameMode3: return areas_.gameModes[2];
        default: return nullptr;
    }
}

// Only a viewport match names an area, so an event seen on the view itself gives None.
DragArea CFormDrag::SourceOf(const QObject* watched) const {
    for (DragArea area : {DragArea::PackageList, DragArea::Tree, DragArea::GameMode1, DragArea::GameMode2,
                          DragArea::GameMode3})
        if (ViewOf(area)->viewport() == watched) return area;
    return DragArea::None;
}

DragArea CFormDrag::AreaAt(QPoint global) const {
    for (DragArea area : {DragArea::PackageList, DragArea::Tree, DragArea::GameMode1, DragArea::GameMode2,
                          DragArea::GameMode3, DragArea::Trash}) {
        const QWidget* widget = area == DragArea::Trash ? areas_.trash : ViewOf(area);
        if (widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global))) return area;
    }
    return DragArea::None;
}

bool CFormDrag::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || dragging()) break;
            pressed_ = SourceOf(watched);
            pressPosition_ = mouse->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (dragging()) {
                Move(mouse->globalPosition().toPoint());
                return true;
            }
            if (pressed_ == DragArea::None || pressed_ != SourceOf(watched) ||
                !mouse->buttons().testFlag(Qt::LeftButton))
                break;
            // With a start distance of 10, a move of 4 right and 5 down (length 9) is still a
            // click, while 6 and 5 (length 11) starts the drag.
            if ((mouse->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance())
                break;
            // pressed_ is cleared first, so a Begin that refuses is not retried on every later
            // move. The move is swallowed only when a drag really began.
            Begin(std::exchange(pressed_, DragArea::None), mouse->globalPosition().toPoint());
            return dragging();
        }
        case QEvent::MouseButtonRelease:
            pressed_ = DragArea::None;
            // The list under the pointer still gets the release, so that it leaves its pressed state.
            if (dragging()) End(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), true);
            break;
        case QEvent::KeyPress:
            if (dragging() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                End({}, false);
                return true;
            }
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CFormDrag::Begin(DragArea source, QPoint global) {
    const std::optional<DragStart> start = hooks_.start ? hooks_.start(source, pressPosition_) : std::nullopt;
    if (!start) return;
    QAbstractItemView* view = ViewOf(source);
    // The image: the selected rows as the list draws them, or the item under the press.
    QRect rows;
    // Joins the visible part of every selected cell, so the image spans the selected rows as they
    // are shown.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows |= view->visualRect(index).intersected(view->viewport()->rect());
    if (rows.isEmpty()) rows = view->visualRect(view->indexAt(pressPosition_)).intersected(view->viewport()->rect());
    if (rows.isEmpty()) return;
    source_ = source;
    start_ = *start;
    // A parentless tool window that ignores input and focus, so the lists beneath it keep
    // receiving the pointer and the keyboard.
    image_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                                   Qt::WindowDoesNotAcceptFocus);
    image_->setAttribute(Qt::WA_ShowWithoutActivating);
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setPixmap(view->viewport()->grab(rows));
    image_->setWindowOpacity(0.7);
    image_->resize(rows.size());
    // The image keeps the offset at which it was picked up; rows at (0,40) pressed at (30,52) give
    // (-30,-12).
    imageOffset_ = rows.topLeft() - pressPosition_;
    image_->show();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    Move(global);
}

void CFormDrag::Move(QPoint global) {
    image_->move(global + imageOffset_);
    const bool allowed = DropAllowed(source_, AreaAt(global), start_);
    QApplication::changeOverrideCursor(allowed ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CFormDrag::End(QPoint global, bool drop) {
    // The state is cleared before any hook runs, so dragging() is already false for whatever
    // follows.
    const DragArea source = std::exchange(source_, DragArea::None);
    const DragStart start = std::exchange(start_, DragStart{});
    image_.reset();
    QApplication::restoreOverrideCursor();
    if (!drop) return;
    const DragArea target = AreaAt(global);
    if (!DropAllowed(source, target, start) || !hooks_.drop) return;
    // The drop may ask a question and redraw the lists: it runs once the release is delivered.
    QMetaObject::invokeMethod(
        this, [this, source, target, start] { hooks_.drop(source, target, start); }, Qt::QueuedConnection);
}

}  // namespace tw::app
