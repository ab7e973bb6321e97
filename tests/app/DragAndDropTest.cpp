// Assigning and removing by the gestures of the form: dragging within it (with the pointer's arrow
// or no-entry sign on the way), double click, "<", Enter, the trash and Delete, and package
// folders dropped onto the package list from the desktop's file manager.

// Mouse events go through the window system's path, as the user's do: the list pressed keeps
// the pointer until the button is released.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAbstractButton>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormIds.h"
#include "app/GameModeDialog.h"
#include "app/UiText.h"
#include "platform/qt/QtPath.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

using namespace Qt::StringLiterals;
using test::BoxAnswer;
using test::WindowFixture;

// A media with a boot animation, an SP entry and a game in Game Mode 2; beside the fixture's
// dance, a game package and two packages of 38 and 39 Custom Units, when 38 are free.
struct Gestures : WindowFixture {
    Gestures() {
        auto package = [&](const char* keyword, const char* label, const char* name, int16_t units) {
            test::PackageBuilder()
                .RegionWord(3)
                .CustomVersion(2)
                .TypeKeyword(keyword)
                .TypeLabels("L2", label)
                .Names("N2", name)
                .CustomUnits(units)
                .WriteTo(programFolder / name / "P.ADD");
        };
        package("PLAYMODE1", "Game", "New Game", 0);
        package("DANCE", "Dance", "Exact", 38);
        package("DANCE", "Dance", "One more", 39);
        Start();
        test::MediaContent content;
        content.customList =
            "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
            "BOOT\tBoot\tBoot\tIntro\tIntro\t2\t0\t0\t0\r\n"
            "SP\tSP\tSP\tLevel\tLevel\t0\t0\t3\t0\r\n"
            "PLAYMODE2\tGame\tGame\tGame A\tGame A\t0\t0\t0\t0\r\n";
        test::WriteMedia(dir / "pod", content);
        EXPECT_EQ(view().model().OpenDrive(dir / "pod" / ""), 0);
    }

    QTreeWidget* list() { return Find<QTreeWidget>(kIdPackageList); }
    QTreeWidget* tree() { return Find<QTreeWidget>(kIdMediaTree); }
    QTreeWidget* game(int mode) {
        const int32_t ids[3] = {kIdGameMode1, kIdGameMode2, kIdGameMode3};
        return Find<QTreeWidget>(ids[mode - 1]);
    }
    QTreeWidgetItem* Row(const QString& name) {
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->text(1) == name) return list()->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* TreeItem(const QString& text) {
        const QList<QTreeWidgetItem*> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The names below each type label and in each Game Mode list, as "label: names | ... # game lists".
    QString MediaSide() {
        QStringList parts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QStringList names;
            for (int c = 0; c < tree()->topLevelItem(i)->childCount(); ++c)
                names << tree()->topLevelItem(i)->child(c)->text(0);
            parts << tree()->topLevelItem(i)->text(0) + u": "_s + names.join(u", "_s);
        }
        for (int mode = 1; mode <= 3; ++mode) parts << game(mode)->topLevelItem(0)->text(0);
        return parts.join(u" | "_s);
    }
};

// Where a drag starts: a package row, a tree item or the top item of a Game Mode list.
struct Place {
    enum Kind { PackageRow, TreeItem, GameList, Trash } kind;
    QString name;  // the row's or the tree item's text; the list's number for a Game Mode list
};

QWidget* Area(Gestures& window, const Place& place) {
    switch (place.kind) {
        case Place::PackageRow: return window.list()->viewport();
        case Place::TreeItem: return window.tree()->viewport();
        case Place::GameList: return window.game(place.name.toInt())->viewport();
        case Place::Trash: return window.Find(kIdTrash);
    }
    return nullptr;
}

QPoint PointIn(Gestures& window, const Place& place) {
    switch (place.kind) {
        case Place::PackageRow: return window.list()->visualItemRect(window.Row(place.name)).center();
        case Place::TreeItem:
            return place.name.isEmpty() ? QPoint(20, window.tree()->viewport()->height() - 4)
                                        : window.tree()->visualItemRect(window.TreeItem(place.name)).center();
        case Place::GameList: {
            QTreeWidget* list = window.game(place.name.toInt());
            return list->visualItemRect(list->topLevelItem(0)).center();
        }
        case Place::Trash: return window.Find(kIdTrash)->rect().center();
    }
    return {};
}

// Drags from `from` to `to` with the left button; the pointer's shape over the target (none when
// no drag started), then releases there.
std::optional<Qt::CursorShape> Drag(Gestures& window, const Place& from, const Place& to) {
    QWidget* source = Area(window, from);
    const QPoint start = PointIn(window, from);
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(0, QApplication::startDragDistance() + 2));
    QWidget* target = Area(window, to);
    const QPoint end = source->mapFromGlobal(target->mapToGlobal(PointIn(window, to)));
    QTest::mouseMove(source, end);
    std::optional<Qt::CursorShape> shape;
    if (const QCursor* cursor = QApplication::overrideCursor()) shape = cursor->shape();
    QTest::mouseRelease(source, Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer stays as the drag left it";
    return shape;
}

TEST(DragAndDrop, AllowedPairsShowTheArrowAndAct) {
    const QString unused = UiText(kTextUnused);
    const QString before = u"Boot: Intro | SP: Level | "_s + unused + u" | Game A | "_s + unused;
    struct Case {
        Place from, to;
        std::optional<Qt::CursorShape> shape;
        QString after;
    };
    const std::vector<Case> cases = {
        {{Place::PackageRow, u"Test Dance"_s}, {Place::TreeItem, u"Intro"_s}, Qt::ArrowCursor,
         u"Boot: Intro | SP: Level | Dance: Test Dance | "_s + unused + u" | Game A | "_s + unused},
        {{Place::PackageRow, u"Test Dance"_s}, {Place::GameList, u"2"_s}, Qt::ForbiddenCursor, before},
        {{Place::PackageRow, u"Test Dance"_s}, {Place::Trash, {}}, Qt::ForbiddenCursor, before},
        {{Place::PackageRow, u"Test Dance"_s}, {Place::PackageRow, u"Exact"_s}, Qt::ForbiddenCursor, before},
        {{Place::PackageRow, u"New Game"_s}, {Place::GameList, u"3"_s}, Qt::ArrowCursor,
         u"Boot: Intro | SP: Level | "_s + unused + u" | Game A | New Game"_s},
        {{Place::TreeItem, u"Intro"_s}, {Place::Trash, {}}, Qt::ArrowCursor,
         u"SP: Level | "_s + unused + u" | Game A | "_s + unused},
        {{Place::TreeItem, u"Intro"_s}, {Place::GameList, u"1"_s}, Qt::ForbiddenCursor, before},
        {{Place::GameList, u"2"_s}, {Place::Trash, {}}, Qt::ArrowCursor,
         u"Boot: Intro | SP: Level | "_s + unused + u" | "_s + unused + u" | "_s + unused},
        {{Place::GameList, u"2"_s}, {Place::TreeItem, u"Intro"_s}, Qt::ForbiddenCursor, before},
        // Nothing to drag: the SP entry, a placeholder, a package that does not fit.
        {{Place::TreeItem, u"Level"_s}, {Place::Trash, {}}, std::nullopt, before},
        {{Place::GameList, u"1"_s}, {Place::Trash, {}}, std::nullopt, before},
        {{Place::PackageRow, u"One more"_s}, {Place::TreeItem, u"Intro"_s}, std::nullopt, before},
    };
    for (const Case& c : cases) {
        Gestures window;
        const std::string what = (c.from.name + u" -> "_s + c.to.name).toStdString();
        ASSERT_EQ(window.MediaSide(), before) << what;
        EXPECT_EQ(Drag(window, c.from, c.to), c.shape) << what;
        EXPECT_EQ(window.MediaSide(), c.after) << what;
        // A drop that acted left an edit to write.
        EXPECT_EQ(window.view().editCommandsEnabled(), c.after != before) << what;
    }
}

TEST(DragAndDrop, AGamePackageDroppedOnTheTreeAsksForItsGameMode) {
    Gestures window;
    NextModalDialog<CGameModeDlg> choose([](CGameModeDlg& dialog) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == UiText(texts::kGameMode1))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == UiText(texts::kOk)) QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(Drag(window, {Place::PackageRow, u"New Game"_s}, {Place::TreeItem, u"Intro"_s}), Qt::ArrowCursor);
    for (int turn = 0; turn < 100 && !choose.opened; ++turn) QTest::qWait(10);
    EXPECT_TRUE(choose.opened);
    EXPECT_EQ(window.game(1)->topLevelItem(0)->text(0), u"New Game"_s);
}

TEST(DragAndDrop, AssignmentNeedsTheFreeUnitsAndSaysWhenTheyAreShort) {
    // 38 Custom Units are free: "One more" is grey and says why when asked for by "<".
    Gestures window;
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {},
                      window.list()->visualItemRect(window.Row(u"One more"_s)).center());
    {
        BoxAnswer ok(QMessageBox::Ok);
        QTest::mouseClick(window.Find(kIdAdd), Qt::LeftButton);
        ok.Settle();
        EXPECT_EQ(ok.text, UiText(kTextInsufficientCustomUnits));
    }
    EXPECT_FALSE(window.view().editCommandsEnabled());
    // "Exact" takes every free unit: a double click assigns it and clears the selection.
    QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {},
                       window.list()->visualItemRect(window.Row(u"Exact"_s)).center());
    EXPECT_NE(window.TreeItem(u"Exact"_s), nullptr);
    EXPECT_TRUE(window.list()->selectedItems().isEmpty());
    EXPECT_EQ(window.view().model().freeCustomUnits(), 0);
}

TEST(DragAndDrop, KeyboardAndButtonsDoWhatTheDragsDo) {
    Gestures window;
    // Enter on a selected row assigns it.
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {},
                      window.list()->visualItemRect(window.Row(u"Test Dance"_s)).center());
    QTest::keyClick(window.list(), Qt::Key_Return);
    ASSERT_NE(window.TreeItem(u"Test Dance"_s), nullptr);
    // Delete on the tree removes the selected entry; the trash button the one of a Game Mode list.
    QTest::mouseClick(window.tree()->viewport(), Qt::LeftButton, {},
                      window.tree()->visualItemRect(window.TreeItem(u"Intro"_s)).center());
    QTest::keyClick(window.tree(), Qt::Key_Delete);
    EXPECT_EQ(window.TreeItem(u"Intro"_s), nullptr);
    QTest::mouseClick(window.game(2)->viewport(), Qt::LeftButton, {},
                      window.game(2)->visualItemRect(window.game(2)->topLevelItem(0)).center());
    QTest::mouseClick(window.Find(kIdTrash), Qt::LeftButton);
    EXPECT_EQ(window.game(2)->topLevelItem(0)->text(0), UiText(kTextUnused));
}

// Drops `folders` onto the package list as the desktop's file manager does.
void DropFromDesktop(Gestures& window, const std::vector<fs::path>& folders) {
    QMimeData data;
    QList<QUrl> urls;
    for (const fs::path& folder : folders) urls << QUrl::fromLocalFile(QtFromPath(folder));
    data.setUrls(urls);
    QWidget* viewport = window.list()->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    window.WaitUntilIdle();
}

TEST(DragAndDrop, FoldersDroppedFromTheDesktopAreCopiedIntoTheCustomDataFolder) {
    Gestures window;
    const fs::path desktop = window.dir / "desktop";
    test::PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("L2", "Dance")
        .Names("N2", "Dropped")
        .WriteTo(desktop / "Dropped/X.ADD");
    for (const char* name : {"Dropped/README.TXT", "Dropped/INTRO.DAT", "NoPackage/README.TXT"}) {
        fs::create_directories((desktop / name).parent_path());
        std::ofstream(desktop / name) << name;
    }
    DropFromDesktop(window, {desktop / "Dropped", desktop / "NoPackage"});
    const fs::path copied = window.programFolder / "Dropped";
    for (const char* name : {"X.ADD", "README.TXT", "INTRO.DAT"}) EXPECT_TRUE(fs::is_regular_file(copied / name)) << name;
    EXPECT_FALSE(fs::exists(window.programFolder / "NoPackage"));
    EXPECT_NE(window.Row(u"Dropped"_s), nullptr);

    BoxAnswer ok(QMessageBox::Ok);
    DropFromDesktop(window, {desktop / "Dropped"});
    ok.Settle();
    EXPECT_EQ(ok.text, UiText(kTextSameFolderExists));
}

}  // namespace
}  // namespace tw::app
