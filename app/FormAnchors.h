#pragma once
// The main form's anchor table: how each control follows the window's size. The media half keeps
// its left edge and widens in proportion to the form; the Game Mode rows, the free-units row and
// the buttons below the tree move down with it; the library half starts right of the "<" button,
// which follows the media group box, and stretches to the form's right and bottom edges.

#include <array>

#include "app/AnchorLayout.h"
#include "app/FormIds.h"

namespace tw::app {

namespace anchors {
inline constexpr EdgeRule Form(int32_t mode, int32_t edge) { return {mode, 0, edge}; }
inline constexpr EdgeRule Of(int32_t control, int32_t edge) { return {kAnchorOffset, control, edge}; }
inline constexpr EdgeRule kLeft = Form(kAnchorOffset, kEdgeLeft);
inline constexpr EdgeRule kTop = Form(kAnchorOffset, kEdgeTop);
inline constexpr EdgeRule kRight = Form(kAnchorOffset, kEdgeRight);
inline constexpr EdgeRule kBottom = Form(kAnchorOffset, kEdgeBottom);
inline constexpr EdgeRule kScaledRight = Form(kAnchorProportional, kEdgeRight);
inline constexpr EdgeRule kWidth = Form(kAnchorKeepWidth, kEdgeRight);
inline constexpr EdgeRule kHeight = Form(kAnchorKeepHeight, kEdgeBottom);
}  // namespace anchors

// Rows in the order they are computed: a control refers only to the form or to rows above it.
inline constexpr std::array<LayoutRule, 29> kFormAnchors = [] {
    using namespace anchors;
    return std::array<LayoutRule, 29>{{
        {kIdBanner, kLeft, kTop, kWidth, kHeight},
        {kIdMediaGroup, kLeft, kTop, kScaledRight, kBottom},
        {kIdDrivePathLabel, kLeft, kTop, kWidth, kHeight},
        {kIdDrivePath, kLeft, kTop, kWidth, kHeight},
        {kIdDriveButton, kLeft, kTop, kWidth, kHeight},
        {kIdAdd, Of(kIdMediaGroup, kEdgeRight), kTop, kWidth, kHeight},
        {kIdLibraryGroup, Of(kIdAdd, kEdgeRight), Of(kIdBanner, kEdgeBottom), kRight, kBottom},
        {kIdMediaTree, kLeft, kTop, kScaledRight, kBottom},
        {kIdMediaLabel, {kAnchorProportional, kIdMediaGroup, kEdgeLeft}, kTop, kWidth, kHeight},
        {kIdFolderBox, Of(kIdAdd, kEdgeLeft), kTop, kRight, kHeight},
        {kIdBrowse, Of(kIdFolderBox, kEdgeRight), kTop, kWidth, kHeight},
        {kIdPackageList, Of(kIdAdd, kEdgeRight), Of(kIdBrowse, kEdgeBottom), kRight, kBottom},
        {kIdGameModeLabel, kLeft, Of(kIdMediaTree, kEdgeBottom), kWidth, kHeight},
        {kIdSlot1, kLeft, Of(kIdMediaTree, kEdgeBottom), kWidth, kHeight},
        {kIdSlot2, kLeft, Of(kIdSlot1, kEdgeBottom), kWidth, kHeight},
        {kIdSlot3, kLeft, Of(kIdSlot2, kEdgeBottom), kWidth, kHeight},
        {kIdGameMode1, kLeft, Of(kIdGameModeLabel, kEdgeBottom), Of(kIdMediaTree, kEdgeRight), kHeight},
        {kIdGameMode2, kLeft, Of(kIdGameMode1, kEdgeBottom), Of(kIdMediaTree, kEdgeRight), kHeight},
        {kIdGameMode3, kLeft, Of(kIdGameMode1, kEdgeBottom), Of(kIdMediaTree, kEdgeRight), kHeight},
        {kIdTrash, Of(kIdMediaTree, kEdgeRight), Of(kIdSlot3, kEdgeTop), kWidth, kHeight},
        {kIdWrite, Of(kIdMediaTree, kEdgeLeft), Of(kIdSlot3, kEdgeBottom), kWidth, kHeight},
        {kIdUndo, Of(kIdMediaTree, kEdgeLeft), Of(kIdSlot3, kEdgeBottom), kWidth, kHeight},
        {kIdFreeUnitsLabel, Of(kIdAdd, kEdgeLeft), Of(kIdSlot3, kEdgeBottom), kWidth, kHeight},
        {kIdFreeUnits, Of(kIdFreeUnitsLabel, kEdgeRight), Of(kIdSlot3, kEdgeBottom), kWidth, kHeight},
        {kIdPackageListLabel, Of(kIdAdd, kEdgeRight), Of(kIdFolderBox, kEdgeBottom), kWidth, kHeight},
        {kIdFolderLabel, Of(kIdAdd, kEdgeRight), Form(kAnchorOffset, kEdgeLeft), kWidth, kHeight},
        {kIdDescriptionLabel, Of(kIdAdd, kEdgeRight), Of(kIdPackageList, kEdgeBottom), kWidth, kHeight},
        {kIdTreeLabel, kLeft, Of(kIdMediaLabel, kEdgeBottom), kWidth, kHeight},
        {kIdDescription, Of(kIdAdd, kEdgeRight), Of(kIdPackageList, kEdgeBottom), kWidth, kHeight},
    }};
}();

}  // namespace tw::app
