/*
 * Finds the form's direct children by their numeric names and hands them to AnchorLayout, together
 * with each control's visibility, on every recalculation.
 */
#include "app/FormLayout.h"

#include <QGroupBox>
#include <QString>

namespace tw::app {
namespace {

LayoutRect FromQt(const QRect& rect) {
    // Turns size into exclusive right and bottom edges: (10,20) sized 30×40 gives 10, 20, 40, 60.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

bool CFormLayout::Initialize(QWidget* form, std::optional<QRect> client, std::span<const LayoutRule> table) {
    form_ = form;
    controls_.clear();
    std::vector<LayoutRect> initial;
    for (const LayoutRule& rule : table) {
        // An id with no such child still takes a row, holding a null control and an empty
        // rectangle, so rows stay aligned with the table.
        QWidget* control = form->findChild<QWidget*>(QString::number(rule.controlId), Qt::FindDirectChildrenOnly);
        controls_.push_back(control);
        initial.push_back(control ? FromQt(control->geometry()) : LayoutRect{});
    }
    visible_ = std::make_unique<bool[]>(table.size());
    layout_.Initialize(FromQt(client.value_or(form->rect())), table, initial);
    return true;
}

void CFormLayout::Recalculate() {
    if (!form_ || controls_.empty()) return;
    // A group box frames the controls inside it and never counts as covering them.
    for (size_t i = 0; i < controls_.size(); ++i) {
        QWidget* control = controls_[i];
        visible_[i] = control && !control->isHidden() && !qobject_cast<QGroupBox*>(control);
    }
    const auto placed = layout_.Calculate(FromQt(form_->rect()), {visible_.get(), controls_.size()});
    const bool updates = form_->updatesEnabled();
    // Updates are restored to their earlier state afterwards, not simply switched back on.
    form_->setUpdatesEnabled(false);
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!controls_[i]) continue;
        const LayoutRect& r = placed[i].rect;
        controls_[i]->setGeometry(r.left, r.top, r.width(), r.height());
    }
    form_->setUpdatesEnabled(updates);
}

}  // namespace tw::app
