// The form's controls follow the window's size.

#include "app/FormLayout.h"

#include <QLabel>
#include <array>
#include <gtest/gtest.h>
#include <map>

#include "WindowFixture.h"
#include "app/FormAnchors.h"
#include "app/FormIds.h"

namespace tw::app {
namespace {

using test::WindowFixture;

std::map<int32_t, QRect> Geometries(WindowFixture& window) {
    std::map<int32_t, QRect> rects;
    for (const LayoutRule& row : kFormAnchors) rects[row.controlId] = window.Find(row.controlId)->geometry();
    return rects;
}

// Grows the form by `dx` × `dy` through its frame and lets the layout run.
void Grow(CMainFrame& frame, int dx, int dy) {
    frame.resize(frame.size() + QSize(dx, dy));
    QCoreApplication::processEvents();
}

TEST(FormLayout, DoublingTheWidth) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    const auto before = Geometries(window);
    const int width = window.view().width();
    Grow(frame, width, 0);
    ASSERT_EQ(window.view().width(), 2 * width);
    const auto after = Geometries(window);
    auto right = [](const QRect& r) { return r.x() + r.width(); };
    // The media half widens in proportion.
    EXPECT_EQ(right(after.at(kIdMediaGroup)), 2 * right(before.at(kIdMediaGroup)));
    EXPECT_EQ(right(after.at(kIdMediaTree)), 2 * right(before.at(kIdMediaTree)));
    // The "<" button and the whole library half move with it.
    const int shift = right(after.at(kIdMediaGroup)) - right(before.at(kIdMediaGroup));
    EXPECT_EQ(after.at(kIdAdd), before.at(kIdAdd).translated(shift, 0));
    EXPECT_EQ(after.at(kIdLibraryGroup).left(), before.at(kIdLibraryGroup).left() + shift);
    // Stretched to the new right edge: the library group box, the folder box and the package list.
    for (int32_t id : {kIdLibraryGroup, kIdFolderBox, kIdPackageList})
        EXPECT_EQ(right(after.at(id)), right(before.at(id)) + width) << id;
    EXPECT_EQ(after.at(kIdBrowse).left() - right(after.at(kIdFolderBox)),
              before.at(kIdBrowse).left() - right(before.at(kIdFolderBox)));
    // The description box moves but keeps its width; nothing moves up or down.
    EXPECT_EQ(after.at(kIdDescription), before.at(kIdDescription).translated(shift, 0));
    for (const auto& [id, rect] : after) EXPECT_EQ(rect.top(), before.at(id).top()) << id;
}

TEST(FormLayout, GrowingTheHeight) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    const auto before = Geometries(window);
    Grow(frame, 0, 120);
    const auto after = Geometries(window);
    for (int32_t id : {kIdMediaTree, kIdMediaGroup, kIdLibraryGroup, kIdPackageList}) {
        EXPECT_EQ(after.at(id).topLeft(), before.at(id).topLeft()) << id;
        EXPECT_EQ(after.at(id).height(), before.at(id).height() + 120) << id;
    }
    for (int32_t id : {kIdGameModeLabel, kIdSlot1, kIdSlot2, kIdSlot3, kIdGameMode1, kIdGameMode2, kIdGameMode3,
                       kIdFreeUnitsLabel, kIdFreeUnits, kIdWrite, kIdUndo, kIdTrash, kIdDescriptionLabel,
                       kIdDescription})
        EXPECT_EQ(after.at(id), before.at(id).translated(0, 120)) << id;
    for (int32_t id : {kIdBanner, kIdDrivePathLabel, kIdDrivePath, kIdDriveButton, kIdMediaLabel, kIdTreeLabel,
                       kIdFolderLabel, kIdFolderBox, kIdBrowse, kIdPackageListLabel, kIdAdd})
        EXPECT_EQ(after.at(id), before.at(id)) << id;
}

TEST(FormLayout, RestoringAfterMinimisingPutsEverythingBack) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    Grow(frame, 150, 90);
    const auto before = Geometries(window);
    frame.showMinimized();
    QCoreApplication::processEvents();
    frame.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(Geometries(window), before);
    // And back at the first size, every control is where the form put it.
    WindowFixture fresh;
    fresh.Start();
    const auto first = Geometries(fresh);
    Grow(frame, -150, -90);
    EXPECT_EQ(Geometries(window), first);
}

TEST(FormLayout, TwoControlsForcedIntoOverlapLeaveTheLaterOneEmpty) {
    QWidget form;
    form.resize(200, 40);
    auto* first = new QLabel(QStringLiteral("first"), &form);
    first->setObjectName(QStringLiteral("1"));
    first->setGeometry(0, 0, 100, 20);
    auto* second = new QLabel(QStringLiteral("second"), &form);
    second->setObjectName(QStringLiteral("2"));
    second->setGeometry(120, 0, 60, 20);
    // The second follows the form's right edge, the first stays.
    static constexpr std::array<LayoutRule, 2> table{{
        {1, {kAnchorOffset, 0, kEdgeLeft}, {kAnchorOffset, 0, kEdgeTop}, {kAnchorKeepWidth, 0, 0}, {kAnchorKeepHeight, 0, 0}},
        {2, {kAnchorOffset, 0, kEdgeRight}, {kAnchorOffset, 0, kEdgeTop}, {kAnchorKeepWidth, 0, 0}, {kAnchorKeepHeight, 0, 0}},
    }};
    CFormLayout layout;
    ASSERT_TRUE(layout.Initialize(&form, std::nullopt, table));
    form.resize(150, 40);
    layout.Recalculate();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(second->geometry(), QRect(0, 0, 0, 0));
    form.resize(200, 40);
    layout.Recalculate();
    EXPECT_EQ(second->geometry(), QRect(120, 0, 60, 20));
}

}  // namespace
}  // namespace tw::app
