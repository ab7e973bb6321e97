#pragma once
// Dragging within the form: a package from the package list onto the media contents tree or, for
// a game package, onto a Game Mode list; an entry from the tree or a Game Mode list onto the
// trash. While a drag goes on, an image of what is dragged follows the pointer and the pointer is
// the arrow over a place that takes the drop and the no-entry sign everywhere else. What a drag
// may start from and what a drop does are the form's to decide; this class only follows the
// pointer from the press to the release (Escape abandons the drag).

#include <QObject>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace tw::app {

enum class DragArea { None, PackageList, Tree, GameMode1, GameMode2, GameMode3, Trash };

// What a drag carries from its start to its drop.
struct DragStart {
    bool gamePackage = false;  // from the package list: the package is a game package
    int32_t treeValue = -1;    // from the tree: the dragged item's value
};

// Whether what is dragged from `source` may be dropped on `target`.
bool DropAllowed(DragArea source, DragArea target, const DragStart& start);

class CFormDrag : public QObject {
public:
    struct Areas {
        QAbstractItemView* packageList = nullptr;
        QAbstractItemView* tree = nullptr;
        std::array<QAbstractItemView*, 3> gameModes{};
        QWidget* trash = nullptr;
    };
    struct Hooks {
        // The user began to drag from `source` at `position` (in the area's viewport): what the
        // drag carries, or nothing when no drag starts from there.
        std::function<std::optional<DragStart>(DragArea source, QPoint position)> start;
        // An allowed drop.
        std::function<void(DragArea source, DragArea target, const DragStart& start)> drop;
    };

    CFormDrag(Areas areas, Hooks hooks, QObject* parent);
    ~CFormDrag() override;

    bool dragging() const { return source_ != DragArea::None; }
    // The area under `global` (screen coordinates); None outside every area.
    DragArea AreaAt(QPoint global) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DragArea SourceOf(const QObject* watched) const;
    QAbstractItemView* ViewOf(DragArea area) const;
    void Begin(DragArea source, QPoint global);
    void Move(QPoint global);
    void End(QPoint global, bool drop);

    Areas areas_;
    Hooks hooks_;
    DragArea pressed_ = DragArea::None;  // where the left button went down
    QPoint pressPosition_;               // there, in the viewport's coordinates
    DragArea source_ = DragArea::None;   // none outside a drag
    DragStart start_;
    std::unique_ptr<QLabel> image_;
    QPoint imageOffset_;  // from the pointer to the image's top-left corner
};

}  // namespace tw::app
