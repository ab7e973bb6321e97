#pragma once
// Draws the items of the media contents tree in the colours of their edit states: an added entry
// red, an entry marked for deletion light grey, the placeholder blue, everything else black, and
// the selected item light while the tree has the focus. The colour comes from the model's rule
// for the item value each item keeps.

#include <QStyledItemDelegate>

namespace tw::app {

class CMediaTreeDelegate : public QStyledItemDelegate {
public:
    // `valueRole`: the role under which each item keeps its item value.
    CMediaTreeDelegate(int valueRole, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int valueRole_;
};

}  // namespace tw::app
