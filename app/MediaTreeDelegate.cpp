#include "app/MediaTreeDelegate.h"

#include "media/MediaDisplay.h"

namespace tw::app {

CMediaTreeDelegate::CMediaTreeDelegate(int valueRole, QObject* parent)
    : QStyledItemDelegate(parent), valueRole_(valueRole) {}

void CMediaTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selectedWithFocus =
        option->state.testFlag(QStyle::State_Selected) && option->state.testFlag(QStyle::State_HasFocus);
    const Rgb rgb = TreeItemColor(index.data(valueRole_).toInt(), selectedWithFocus);
    const QColor color(rgb.r, rgb.g, rgb.b);
    // A selected item is drawn in the highlighted text colour: it takes the same colour, so an
    // unfocused selection still shows the item's state.
    option->palette.setColor(QPalette::Text, color);
    option->palette.setColor(QPalette::HighlightedText, color);
}

}  // namespace tw::app
