// The layout arithmetic on plain rectangles.

#include "app/AnchorLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tw::app {
namespace {

constexpr EdgeRule kLeft{kAnchorOffset, 0, kEdgeLeft};
constexpr EdgeRule kTop{kAnchorOffset, 0, kEdgeTop};
constexpr EdgeRule kRight{kAnchorOffset, 0, kEdgeRight};
constexpr EdgeRule kBottom{kAnchorOffset, 0, kEdgeBottom};
constexpr EdgeRule kWidth{kAnchorKeepWidth, 0, 0};
constexpr EdgeRule kHeight{kAnchorKeepHeight, 0, 0};

std::vector<LayoutRect> Rects(std::span<const AnchorLayout::Placed> placed) {
    std::vector<LayoutRect> rects;
    for (const auto& row : placed) rects.push_back(row.rect);
    return rects;
}

TEST(AnchorLayout, EachModeAndEdgeCode) {
    // Form 100 × 50 grown to 300 × 90.
    const std::array<LayoutRule, 5> table{{
        // Offsets from the form's right and bottom edges.
        {1, {kAnchorOffset, 0, kEdgeRight}, kTop, kRight, kBottom},
        // Proportional to the form's width; keeps its height.
        {2, kLeft, kTop, {kAnchorProportional, 0, kEdgeRight}, kHeight},
        // Tied to control 2's right edge and to the form's vertical centre; keeps its size.
        {3, {kAnchorOffset, 2, kEdgeRight}, {kAnchorOffset, 0, kEdgeCentreY}, kWidth, kHeight},
        // Tied to the horizontal centre of control 1, proportionally.
        {4, {kAnchorProportional, 1, kEdgeCentreX}, kTop, kWidth, kHeight},
        // An unknown mode gives 0; an unknown edge code reads as 0 on both sides, so the offset stays.
        {5, {9, 0, kEdgeLeft}, {kAnchorOffset, 0, 7}, kWidth, kHeight},
    }};
    const std::vector<LayoutRect> initial = {
        {90, 10, 95, 45}, {10, 10, 50, 20}, {52, 20, 60, 28}, {40, 30, 45, 35}, {3, 4, 5, 6},
    };
    AnchorLayout layout;
    layout.Initialize({0, 0, 100, 50}, table, initial);
    const bool visible[5] = {};
    const auto rects = Rects(layout.Calculate({0, 0, 300, 90}, visible));
    EXPECT_EQ(rects[0], (LayoutRect{290, 10, 295, 85}));
    // 10 + (50 - 0) × 300 / 100
    EXPECT_EQ(rects[1], (LayoutRect{10, 10, 150, 20}));
    // 150 + 2; the vertical centre went from 25 to 45.
    EXPECT_EQ(rects[2], (LayoutRect{152, 40, 160, 48}));
    // Control 1's centre went from 92 to 292, its width stayed 5: 292 + (40 - 92) × 5 / 5.
    EXPECT_EQ(rects[3], (LayoutRect{240, 30, 245, 35}));
    EXPECT_EQ(rects[4], (LayoutRect{0, 4, 2, 6}));
}

TEST(AnchorLayout, ProportionalMultipliesFirstAndTruncatesTowardZero) {
    const std::array<LayoutRule, 2> table{{
        {1, {kAnchorProportional, 0, kEdgeRight}, kTop, kWidth, kHeight},
        {2, {kAnchorProportional, 0, kEdgeLeft}, kTop, kWidth, kHeight},
    }};
    // Control 1 stands 7 left of the right edge: -7 × 10 / 3 = -23 (not -20 from dividing first, nor
    // -24 from rounding down).
    // Control 2 stands 1 right of the left edge: 1 × 10 / 3 = 3.
    const std::vector<LayoutRect> initial = {{-4, 0, 1, 1}, {1, 0, 2, 1}};
    AnchorLayout layout;
    layout.Initialize({0, 0, 3, 3}, table, initial);
    const bool visible[2] = {};
    const auto rects = Rects(layout.Calculate({0, 0, 10, 3}, visible));
    EXPECT_EQ(rects[0].left, 10 - 23);
    EXPECT_EQ(rects[1].left, 3);
}

TEST(AnchorLayout, ALaterVisibleControlMeetingAnEarlierOneCollapses) {
    // The form narrows from 120 to 90. Control 2 follows its right edge into control 1, which keeps
    // its place. Control 3 stays where it was and now meets only control 2, which is collapsed by
    // then, so control 3 stays. Control 4 meets everything but is not visible (a frame around the
    // others): it keeps its rectangle and hides nothing.
    const std::array<LayoutRule, 4> table{{
        {1, kLeft, kTop, kWidth, kHeight},
        {2, {kAnchorOffset, 0, kEdgeRight}, kTop, kWidth, kHeight},
        {3, kLeft, kTop, kWidth, kHeight},
        {4, kLeft, kTop, kRight, kBottom},
    }};
    const std::vector<LayoutRect> initial = {{0, 0, 50, 10}, {60, 0, 90, 10}, {52, 5, 58, 20}, {0, 0, 120, 30}};
    AnchorLayout layout;
    layout.Initialize({0, 0, 120, 30}, table, initial);
    const bool visible[4] = {true, true, true, false};
    auto placed = layout.Calculate({0, 0, 90, 30}, visible);
    EXPECT_FALSE(placed[0].overlapped);
    EXPECT_EQ(placed[0].rect, initial[0]);
    EXPECT_TRUE(placed[1].overlapped);
    EXPECT_EQ(placed[1].rect, LayoutRect{});
    EXPECT_FALSE(placed[2].overlapped);
    EXPECT_EQ(placed[2].rect, initial[2]);
    EXPECT_EQ(placed[3].rect, (LayoutRect{0, 0, 90, 30}));

    // Back at the first size nothing overlaps and everything is where it started.
    placed = layout.Calculate({0, 0, 120, 30}, visible);
    EXPECT_EQ(Rects(placed), initial);
}

TEST(AnchorLayout, AnEmptyClientAreaCollapsesAndTheNextSizeRestoresEverything) {
    const std::array<LayoutRule, 2> table{{
        {1, kLeft, kTop, {kAnchorProportional, 0, kEdgeRight}, kBottom},
        {2, {kAnchorOffset, 1, kEdgeRight}, kTop, kRight, kBottom},
    }};
    const std::vector<LayoutRect> initial = {{5, 5, 40, 95}, {45, 5, 95, 95}};
    AnchorLayout layout;
    layout.Initialize({0, 0, 100, 100}, table, initial);
    const bool visible[2] = {true, true};
    const auto grown = Rects(layout.Calculate({0, 0, 200, 160}, visible));
    const auto minimised = Rects(layout.Calculate({0, 0, 0, 0}, visible));
    for (const auto& rect : minimised) EXPECT_TRUE(rect.empty());
    EXPECT_EQ(Rects(layout.Calculate({0, 0, 200, 160}, visible)), grown);
    EXPECT_EQ(grown[0], (LayoutRect{5, 5, 80, 155}));
    EXPECT_EQ(grown[1], (LayoutRect{85, 5, 195, 155}));
}

}  // namespace
}  // namespace tw::app
