#pragma once
// Moves and stretches the form's controls whenever the form's size changes, following an anchor
// table (see AnchorLayout). The controls are the form's children named by their ids. All new
// rectangles of one recalculation are computed first and then applied together, with the form's
// painting held until the last one is placed.

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/AnchorLayout.h"

namespace tw::app {

class CFormLayout {
public:
    // Records `form`, its initial client rectangle (`client`, or the form's present one when none
    // is given) and every table control's present rectangle. `table` must outlive the layout.
    bool Initialize(QWidget* form, std::optional<QRect> client, std::span<const LayoutRule> table);
    // Places every control for the form's present size.
    void Recalculate();

private:
    QWidget* form_ = nullptr;
    AnchorLayout layout_;
    std::vector<QWidget*> controls_;  // row by row; null for an id the form does not hold
    std::unique_ptr<bool[]> visible_;  // row by row, for the recalculation
};

}  // namespace tw::app
