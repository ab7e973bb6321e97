#pragma once
// The arithmetic of the form's layout, without any widget: every edge of every control in an
// anchor table is tied to an edge of the form or of a control listed earlier, at a constant
// distance, in proportion, or by keeping the control's own width or height. Each calculation
// starts again from the initial rectangles, so sizes never drift; a control whose new rectangle
// meets an earlier visible one collapses to an empty rectangle.

#include <cstdint>
#include <span>
#include <vector>

namespace tw::app {

// Modes of an edge rule.
inline constexpr int32_t kAnchorOffset = 1;        // keeps the initial distance from the reference edge
inline constexpr int32_t kAnchorProportional = 2;  // keeps its relative place, scaled by the reference's size
inline constexpr int32_t kAnchorKeepWidth = 3;     // right edge = new left + initial width
inline constexpr int32_t kAnchorKeepHeight = 4;    // bottom edge = new top + initial height

// Edge codes: of a reference edge, and of the edge being computed (left 1 to bottom 4).
inline constexpr int32_t kEdgeLeft = 1;
inline constexpr int32_t kEdgeTop = 2;
inline constexpr int32_t kEdgeRight = 3;
inline constexpr int32_t kEdgeBottom = 4;
inline constexpr int32_t kEdgeCentreX = 5;  // (left + right) / 2, toward zero
inline constexpr int32_t kEdgeCentreY = 6;  // (top + bottom) / 2, toward zero

// Reference 0 is the form's client area; any other is a control listed earlier in the table.
struct EdgeRule {
    int32_t mode;
    int32_t reference;
    int32_t edge;
};

// One row of an anchor table: 13 signed 32-bit integers.
struct LayoutRule {
    int32_t controlId;
    EdgeRule left;
    EdgeRule top;
    EdgeRule right;
    EdgeRule bottom;
};
static_assert(sizeof(LayoutRule) == 13 * sizeof(int32_t));

struct LayoutRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool Intersects(const LayoutRect& other) const;
    bool operator==(const LayoutRect&) const = default;
};

class AnchorLayout {
public:
    struct Placed {
        int32_t controlId = 0;
        LayoutRect rect;
        bool visible = false;
        bool overlapped = false;
    };

    // Takes the table and, row by row, each control's rectangle in the form's client coordinates
    // at the form's initial client rectangle `client`. `table` must outlive the layout.
    void Initialize(const LayoutRect& client, std::span<const LayoutRule> table, std::span<const LayoutRect> initial);

    // Places every row for the form's present client rectangle `client`; `visible[i]` says whether
    // row i can overlap others (a shown control that is not a frame around others). Rows meeting
    // an earlier visible row get an empty rectangle. The storage is made on the first call and
    // reused after it.
    std::span<const Placed> Calculate(const LayoutRect& client, std::span<const bool> visible);

    size_t rowCount() const { return table_.size(); }

private:
    int32_t Edge(const EdgeRule& rule, int32_t own, int32_t edgeCode, const LayoutRect& newRect, size_t row) const;
    // The reference's initial and present rectangles; false for a control not computed yet.
    bool Reference(int32_t id, LayoutRect& initial, LayoutRect& present) const;

    std::span<const LayoutRule> table_;
    std::vector<LayoutRect> initial_;
    LayoutRect initialClient_;
    LayoutRect client_;
    std::vector<Placed> placed_;
    size_t computed_ = 0;  // rows already placed in this pass: only they can be referred to
};

}  // namespace tw::app
