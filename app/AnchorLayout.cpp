/*
 * Turns an anchor table into control rectangles for a new client size. Initialize must come first:
 * it keeps the table and each row's initial rectangle, and it clears any earlier placement.
 * Calculate walks the rows in order. Each edge comes from Edge, which uses Reference to find the
 * form or a row placed earlier in the same pass, as counted by computed_. A second pass then
 * empties every visible row that meets an earlier visible one.
 */
#include "app/AnchorLayout.h"

#include <algorithm>

namespace tw::app {
namespace {

// An unknown edge code gives 0. A centre rounds toward zero: left -5 and right 0 give -2.
int32_t Coordinate(const LayoutRect& rect, int32_t edge) {
    switch (edge) {
        case kEdgeLeft: return rect.left;
        case kEdgeTop: return rect.top;
        case kEdgeRight: return rect.right;
        case kEdgeBottom: return rect.bottom;
        case kEdgeCentreX: return (rect.left + rect.right) / 2;
        case kEdgeCentreY: return (rect.top + rect.bottom) / 2;
        default: return 0;
    }
}

// The size of the rectangle along the axis of `edge`.
int32_t Extent(const LayoutRect& rect, int32_t edge) {
    switch (edge) {
        case kEdgeLeft:
        case kEdgeRight:
        case kEdgeCentreX: return rect.width();
        case kEdgeTop:
        case kEdgeBottom:
        case kEdgeCentreY: return rect.height();
        default: return 0;
    }
}

// a × b in 32-bit signed arithmetic, wrapping as the machine's multiplication does.
int32_t Multiply32(int32_t a, int32_t b) {
    // The product is formed in 64 bits and only its low 32 bits are kept: 70000 × 70000 = 4 900
    // 000 000 becomes 605 032 704.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * static_cast<int64_t>(b)));
}

}  // namespace

// The comparisons are strict, so rectangles that only share an edge do not intersect. An empty
// rectangle intersects nothing, so a collapsed row can never collapse a later one.
bool LayoutRect::Intersects(const LayoutRect& other) const {
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
}

void AnchorLayout::Initialize(const LayoutRect& client, std::span<const LayoutRule> table,
                              std::span<const LayoutRect> initial) {
    table_ = table;
    initialClient_ = client;
    // At most one initial rectangle per row is kept. Rows that were given none are padded with
    // zero rectangles on the next line.
    initial_.assign(initial.begin(), initial.begin() + static_cast<std::ptrdiff_t>(std::min(initial.size(), table.size())));
    initial_.resize(table.size());
    placed_.clear();
    // The storage is released, so the next Calculate sizes it again for this table.
    placed_.shrink_to_fit();
    computed_ = 0;
}

// The first row with a matching id wins. The row being computed already counts as placed, and it
// exposes only the edges set so far.
bool AnchorLayout::Reference(int32_t id, LayoutRect& initial, LayoutRect& present) const {
    if (id == 0) {
        initial = initialClient_;
        present = client_;
        return true;
    }
    for (size_t i = 0; i < computed_; ++i) {
        if (placed_[i].controlId != id) continue;
        initial = initial_[i];
        present = placed_[i].rect;
        return true;
    }
    return false;
}

int32_t AnchorLayout::Edge(const EdgeRule& rule, int32_t own, int32_t edgeCode, const LayoutRect& newRect,
                           size_t row) const {
    switch (rule.mode) {
        // These modes read newRect, so they depend on left and top being set before right and
        // bottom.
        case kAnchorKeepWidth: return newRect.left + initial_[row].width();
        case kAnchorKeepHeight: return newRect.top + initial_[row].height();
        case kAnchorOffset:
        case kAnchorProportional: break;
        default: return 0;
    }
    LayoutRect initial, present;
    // An unknown or not-yet-placed reference gives the coordinate 0.
    if (!Reference(rule.reference, initial, present)) return 0;
    const int32_t was = Coordinate(initial, rule.edge);
    const int32_t now = Coordinate(present, rule.edge);
    // If own is 120, the reference edge was 100 and is now 160, the result is 180.
    if (rule.mode == kAnchorOffset) return now + (own - was);
    int32_t initialSize = Extent(initial, edgeCode);
    if (initialSize <= 0) initialSize = 1;
    // The distance is scaled by the reference's present extent over its initial one, and the
    // division truncates. For the form going from right 400 to 600 and a right edge at 300: 600 +
    // (-100 × 600) / 400 = 450. A zero or negative initial extent is treated as 1.
    return now + Multiply32(own - was, Extent(present, edgeCode)) / initialSize;
}

std::span<const AnchorLayout::Placed> AnchorLayout::Calculate(const LayoutRect& client, std::span<const bool> visible) {
    if (placed_.size() != table_.size()) placed_.resize(table_.size());
    client_ = client;
    computed_ = 0;
    for (size_t i = 0; i < table_.size(); ++i) {
        const LayoutRule& rule = table_[i];
        const LayoutRect& own = initial_[i];
        Placed& placed = placed_[i];
        // This is set before the edges, so Reference can already see the current row.
        computed_ = i + 1;
        placed.controlId = rule.controlId;
        LayoutRect& rect = placed.rect;
        // The rectangle is cleared so that the keep-width and keep-height modes read only this
        // pass's left and top.
        rect = {};
        rect.left = Edge(rule.left, own.left, kEdgeLeft, rect, i);
        rect.top = Edge(rule.top, own.top, kEdgeTop, rect, i);
        rect.right = Edge(rule.right, own.right, kEdgeRight, rect, i);
        rect.bottom = Edge(rule.bottom, own.bottom, kEdgeBottom, rect, i);
        // Rows past the end of `visible` count as hidden. Hidden rows are neither checked nor
        // collapsed.
        placed.visible = i < visible.size() && visible[i];
        placed.overlapped = false;
    }
    // This runs only after every row is placed. Each visible row is compared only with the rows
    // before it.
    for (size_t i = 0; i < placed_.size(); ++i) {
        Placed& row = placed_[i];
        if (!row.visible) continue;
        for (size_t j = 0; j < i && !row.overlapped; ++j)
            row.overlapped = placed_[j].visible && placed_[j].rect.Intersects(row.rect);
        if (row.overlapped) row.rect = {};
    }
    return placed_;
}

}  // namespace tw::app
