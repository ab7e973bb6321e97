// The media side of the form as the user sees it: the contents tree grouped by type label with
// the icons and colours of the edit states, and the three Game Mode lists, newest on top.

#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormIds.h"
#include "app/UiText.h"
#include "app/MediaTreeDelegate.h"
#include "app/Pictures.h"
#include "media/MediaTypes.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"

namespace tw::app {
namespace {

using namespace Qt::StringLiterals;
using test::TextPixels;
using test::WindowFixture;

const QColor kRedText(255, 0, 0);
const QColor kBlackText(0, 0, 0);
const QColor kBlueText(0, 0, 255);
const QColor kSelectedText(200, 200, 200);

// What the media holds: two entries under one type label, a boot animation and two games in
// Game Mode 2 (the later one is newer).
constexpr std::string_view kInstalled =
    "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
    "BOOT\tBoot\tBoot\tIntro\tIntro\t1\r\n"
    "EYESMES\tEyes Message\tEyes Message\tHello\tHello\t1\r\n"
    "EYESMES\tEyes Message\tEyes Message\tBye\tBye\t1\r\n"
    "PLAYMODE2\tGame\tGame\tGame A\tGame A\t1\r\n"
    "PLAYMODE2\tGame\tGame\tGame B\tGame B\t1\r\n";

// The window on a media that holds kInstalled, with a game package beside the fixture's dance.
struct MediaSide : WindowFixture {
    MediaSide() {
        test::PackageBuilder()
            .RegionWord(3)
            .CustomVersion(2)
            .TypeKeyword("PLAYMODE1")
            .TypeLabels("G2", "Game")
            .Names("N2", "New Game")
            .CustomUnits(2)
            .WriteTo(programFolder / "Game/GAME.ADD");
        Start();
        test::MediaContent content;
        content.customList = std::string(kInstalled);
        test::WriteMedia(dir / "pod", content);
        EXPECT_EQ(view().model().OpenDrive(dir / "pod" / ""), 0);
    }

    QTreeWidget* tree() { return Find<QTreeWidget>(kIdMediaTree); }
    QTreeWidget* game(int mode) {
        const int32_t ids[3] = {kIdGameMode1, kIdGameMode2, kIdGameMode3};
        return Find<QTreeWidget>(ids[mode - 1]);
    }
    void Assign(std::string_view name, int gameMode) {
        for (const PackageEntry& row : view().model().packageRows())
            if (row.name == name) {
                ASSERT_TRUE(view().model().AssignSelectedPackage(&row, gameMode, [] { return 0; }));
                return;
            }
        FAIL() << "no package " << name;
    }
};

// The tree as "label: child, child | label: child".
QString Outline(const QTreeWidget& tree) {
    QStringList tops;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree.topLevelItem(i);
        QStringList children;
        for (int c = 0; c < top->childCount(); ++c) children << top->child(c)->text(0);
        tops << top->text(0) + (children.isEmpty() ? QString() : u": "_s + children.join(u", "_s));
    }
    return tops.join(u" | "_s);
}

QStringList Items(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(0);
    return texts;
}

bool SameImage(const QIcon& shown, int image) {
    return !shown.isNull() && shown.pixmap(16, 16).toImage() == TypeIcon(image).pixmap(16, 16).toImage();
}

QTreeWidgetItem* Child(QTreeWidget& tree, const QString& label, const QString& text) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree.topLevelItem(i);
        if (top->text(0) != label) continue;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->text(0) == text) return top->child(c);
    }
    return nullptr;
}

TEST(MediaSide, TheTreeGroupsEntriesByTypeLabelInFirstOccurrenceOrderWithTheirIcons) {
    MediaSide window;
    QTreeWidget& tree = *window.tree();
    EXPECT_EQ(Outline(tree), u"Boot: Intro | Eyes Message: Hello, Bye"_s);
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree.topLevelItem(i);
        EXPECT_TRUE(top->isExpanded()) << i;
        const int image = TypeImage(i == 0 ? "BOOT" : "EYESMES");
        EXPECT_TRUE(SameImage(top->icon(0), image)) << i;
        for (int c = 0; c < top->childCount(); ++c) EXPECT_TRUE(SameImage(top->child(c)->icon(0), image)) << i;
    }

    // A new dance goes below a label of its own at the end; removing the only boot animation
    // takes its label away.
    window.Assign("Test Dance", 0);
    QTreeWidgetItem* intro = Child(tree, u"Boot"_s, u"Intro"_s);
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(window.view().model().RemoveSelectedEntry(MediaSelection::Tree(intro->data(0, Qt::UserRole).toInt())));
    EXPECT_EQ(Outline(tree), u"Eyes Message: Hello, Bye | Dance: Test Dance"_s);
    EXPECT_TRUE(tree.topLevelItem(1)->isExpanded());
    EXPECT_TRUE(SameImage(tree.topLevelItem(1)->child(0)->icon(0), TypeImage("DANCE")));
}

TEST(MediaSide, TreeItemsAreDrawnInTheColoursOfTheirEditStates) {
    MediaSide window;
    window.Assign("Test Dance", 0);
    QTreeWidget& tree = *window.tree();
    QTreeWidgetItem* added = Child(tree, u"Dance"_s, u"Test Dance"_s);
    QTreeWidgetItem* kept = Child(tree, u"Eyes Message"_s, u"Hello"_s);
    ASSERT_TRUE(added && kept);
    EXPECT_GT(TextPixels(tree, added, kRedText), 0);
    EXPECT_EQ(TextPixels(tree, added, kBlackText), 0);
    EXPECT_GT(TextPixels(tree, kept, kBlackText), 0);
    EXPECT_EQ(TextPixels(tree, kept, kRedText), 0);
    EXPECT_GT(TextPixels(tree, tree.topLevelItem(0), kBlackText), 0);

    // Selected while the tree has the focus, the added entry is drawn light; when the focus moves
    // on, the selection shows its state again.
    window.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.frame.get()));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(added).center());
    ASSERT_TRUE(added->isSelected());
    ASSERT_TRUE(tree.hasFocus());
    EXPECT_GT(TextPixels(tree, added, kSelectedText), 0);
    EXPECT_EQ(TextPixels(tree, added, kRedText), 0);
    window.Find<QLineEdit>(kIdFreeUnits)->setFocus();
    ASSERT_TRUE(added->isSelected());
    EXPECT_GT(TextPixels(tree, added, kRedText), 0);
}

TEST(MediaSide, EveryEditStateHasItsColour) {
    // The delegate of the tree on a tree of its own, one item per state part of the value.
    QTreeWidget tree;
    tree.setItemDelegate(new CMediaTreeDelegate(Qt::UserRole, &tree));
    const std::pair<int32_t, QColor> cases[] = {
        {0 * kStateFactor + 1, kBlackText}, {1 * kStateFactor + 2, kRedText},    {2 * kStateFactor + 3, kBlackText},
        {3 * kStateFactor + 4, QColor(210, 210, 210)}, {kPlaceholderValue, kBlueText},
    };
    for (const auto& [value, color] : cases) {
        auto* item = new QTreeWidgetItem(&tree, {u"Entry"_s});
        item->setData(0, Qt::UserRole, value);
    }
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const auto& [value, color] = cases[i];
        // Light grey is near the white background: it is told apart from it with a finer tolerance.
        const bool grey = color == QColor(210, 210, 210);
        EXPECT_GT(TextPixels(tree, tree.topLevelItem(i), color, grey ? 20 : 48), 0) << value;
        for (const QColor& other : {kBlackText, kRedText, kBlueText}) {
            if (other == color) continue;
            EXPECT_EQ(TextPixels(tree, tree.topLevelItem(i), other), 0) << value;
        }
    }
}

TEST(MediaSide, LabelsThatDifferInLetterCaseAreGroupsOfTheirOwn) {
    WindowFixture window;
    window.Start();
    test::MediaContent content;
    content.customList = std::string(kInstalled) + "EYESMES\tEyes Message\teyes message\tLow\tLow\t1\r\n";
    test::WriteMedia(window.dir / "pod", content);
    ASSERT_EQ(window.view().model().OpenDrive(window.dir / "pod" / ""), 0);
    EXPECT_EQ(Outline(*window.Find<QTreeWidget>(kIdMediaTree)),
              u"Boot: Intro | Eyes Message: Hello, Bye | eyes message: Low"_s);
}

TEST(MediaSide, AnEmptyMediaShowsThePlaceholdersInBlue) {
    WindowFixture window;
    window.Start();
    window.OpenMedia();
    auto* tree = window.Find<QTreeWidget>(kIdMediaTree);
    EXPECT_EQ(Outline(*tree), UiText(kTextNotCustomized));
    EXPECT_GT(TextPixels(*tree, tree->topLevelItem(0), kBlueText), 0);
    for (int32_t id : {kIdGameMode1, kIdGameMode2, kIdGameMode3}) {
        auto* list = window.Find<QTreeWidget>(id);
        EXPECT_EQ(Items(*list), QStringList{UiText(kTextUnused)}) << id;
        EXPECT_EQ(list->palette().color(QPalette::Text), kBlueText) << id;
        EXPECT_GT(TextPixels(*list, list->topLevelItem(0), kBlueText), 0) << id;
    }
}

TEST(MediaSide, GameModeListsShowTheNewestOnTopInTheColourOfTheLastInserted) {
    MediaSide window;
    EXPECT_EQ(Items(*window.game(2)), (QStringList{u"Game B"_s, u"Game A"_s}));
    EXPECT_EQ(window.game(2)->palette().color(QPalette::Text), kBlackText);
    EXPECT_TRUE(SameImage(window.game(2)->topLevelItem(0)->icon(0), TypeImage("PLAYMODE2")));
    for (int mode : {1, 3}) EXPECT_EQ(Items(*window.game(mode)), QStringList{UiText(kTextUnused)}) << mode;

    // A new game in Game Mode 2 hides both, and the list takes the new entry's red.
    window.Assign("New Game", 2);
    EXPECT_EQ(Items(*window.game(2)), QStringList{u"New Game"_s});
    EXPECT_EQ(window.game(2)->palette().color(QPalette::Text), kRedText);
    EXPECT_GT(TextPixels(*window.game(2), window.game(2)->topLevelItem(0), kRedText), 0);

    // Undo brings back what the media holds.
    window.view().model().Undo();
    EXPECT_EQ(Items(*window.game(2)), (QStringList{u"Game B"_s, u"Game A"_s}));
    EXPECT_EQ(window.game(2)->palette().color(QPalette::Text), kBlackText);
}

}  // namespace
}  // namespace tw::app
