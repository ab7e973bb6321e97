// The main window as the user meets it: the first start, the settings it starts from, the menus
// and keys, the exit and start-over questions and its smallest size.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormAnchors.h"
#include "app/FormIds.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"

namespace tw::app {
namespace {

using test::BoxAnswer;
using test::ClickMenuItem;
using test::WindowFixture;

// The size is passed explicitly, so the string_view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The controls that a media, and the edits, make usable.
constexpr int32_t kMediaControls[] = {kIdMediaTree, kIdGameMode1, kIdGameMode2, kIdGameMode3, kIdAdd, kIdTrash};
// Write and Undo go together: both stay disabled whenever no edit is pending.
constexpr int32_t kWriteControls[] = {kIdWrite, kIdUndo};

// A key pressed in the main window, made the active window first (as the user's click would).
void PressKey(QWidget& frame, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    frame.activateWindow();
    // A failed ASSERT here returns only from PressKey, not from the test, so the key click is
    // skipped but the test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, key, modifiers);
}

// Searches the actions of every menu under the menu bar and returns the first whose text matches,
// or null. Callers dereference the result unchecked, so the item must exist.
QAction* MenuItem(QWidget& frame, std::string_view text) {
    for (QAction* action : frame.findChild<QMenuBar*>()->findChildren<QAction*>())
        if (action->text() == Q(text)) return action;
    return nullptr;
}

// With no stored settings, the window shows only the program data folder, hint texts, and disabled
// media and write controls. Only the drive button can be used.
TEST(MainWindow, FirstStartWithoutSettings) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    EXPECT_EQ(frame.windowTitle(), Q(texts::kTitle));
    EXPECT_TRUE(frame.findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(frame.findChildren<QStatusBar*>().isEmpty());

    EXPECT_EQ(window.Find<QLineEdit>(kIdDrivePath)->text(), QString());
    auto* folders = window.Find<QComboBox>(kIdFolderBox);
    // With no stored paths, the folder box holds the program data folder alone.
    ASSERT_EQ(folders->count(), 1);
    EXPECT_EQ(folders->itemText(0), WindowFixture::Shown(ProgramDataFolder()));
    EXPECT_EQ(window.Find<QPlainTextEdit>(kIdDescription)->toPlainText(), Q(Text(kTextSelectPackageHint)));
    EXPECT_EQ(window.Find<QLabel>(kIdMediaLabel)->text(), QString());
    for (int32_t id : kMediaControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    for (int32_t id : kWriteControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    EXPECT_FALSE(MenuItem(frame, texts::kMenuWrite)->isEnabled());
    EXPECT_FALSE(MenuItem(frame, texts::kMenuUndo)->isEnabled());
    EXPECT_TRUE(window.Find(kIdDriveButton)->isEnabled());

    // Every control of the layout is there, named by its id, with a name for assistive tools.
    for (const LayoutRule& row : kFormAnchors) {
        QWidget* control = window.Find(row.controlId);
        ASSERT_NE(control, nullptr) << row.controlId;
        // kIdMediaLabel is the one control allowed an empty accessible name.
        EXPECT_FALSE(control->accessibleName().isEmpty() && row.controlId != kIdMediaLabel) << row.controlId;
    }
    EXPECT_EQ(window.Find(kIdTrash)->toolTip(), Q(Text(kTextTipTrash)));
    EXPECT_EQ(window.Find(kIdAdd)->toolTip(), Q(Text(kTextTipAddButton)));
    EXPECT_EQ(window.Find(kIdDriveButton)->toolTip(), Q(Text(kTextTipDrivePath)));
    // The debug control exists in the layout but is not shown.
    EXPECT_FALSE(window.Find(kIdDebug)->isVisible());
    auto* packages = window.Find<QTreeWidget>(kIdPackageList);
    EXPECT_EQ(packages->headerItem()->text(0), Q(Text(kTextColumnType)));
    EXPECT_EQ(packages->headerItem()->text(1), Q(Text(kTextColumnName)));
    EXPECT_EQ(packages->headerItem()->text(2), Q(Text(kTextColumnUnits)));

    // The menus, in order.
    QStringList menus;
    for (QAction* menu : frame.findChild<QMenuBar*>()->actions()) {
        menus << menu->text();
        // Separators are recorded as "-" so the expected list mirrors each menu's layout.
        for (QAction* item : menu->menu()->actions()) menus << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(menus, (QStringList{Q(texts::kMenuFile), Q(texts::kMenuWrite), Q(texts::kMenuUndo), "-",
                                  Q(texts::kMenuExit), Q(texts::kMenuHelp), Q(texts::kMenuHelpTopics), "-",
                                  Q(texts::kMenuAbout)}));
}

// Only the exact text "2" gives region 2. A leading zero, "3" and no stored ID all give 3.
TEST(MainWindow, TheRegionComesFromAnIdOfExactlyTwo) {
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"02", 3}, {"3", 3}, {nullptr, 3}};
    for (const auto& [id, region] : cases) {
        WindowFixture window;
        // The nullptr case leaves the ID key unset, so the default applies.
        if (id) window.settings.values["ID"] = id;
        window.Start();
        EXPECT_EQ(window.view().model().programRegion(), region) << (id ? id : "(none)");
    }
}

TEST(MainWindow, TheStoredPathsFillTheDrivePathAndTheFolderBox) {
    WindowFixture window;
    window.settings.values["FpPath"] = "/media/pod/";
    // A relative SamplePath is taken below the program data folder.
    window.settings.values["SamplePath"] = "Sample Data";
    // The sample folder again, in other letter case: the folder box keeps one entry.
    const std::string sample = PathToBytes(ProgramDataFolder() / "Sample Data");
    window.settings.values["CusPath"] = QString::fromStdString(sample).toUpper().toStdString();
    window.Start();
    EXPECT_EQ(window.Find<QLineEdit>(kIdDrivePath)->text(), QStringLiteral("/media/pod/"));
    auto* folders = window.Find<QComboBox>(kIdFolderBox);
    ASSERT_EQ(folders->count(), 1);
    // The entry shown keeps the spelling that comes from SamplePath, not the upper-case CusPath.
    EXPECT_EQ(folders->itemText(0), QString::fromStdString(sample));
    EXPECT_EQ(window.view().model().customDataFolder(), ProgramDataFolder() / "Sample Data");

    // Another folder last used comes first and is the one in use.
    WindowFixture other;
    // A CusPath outside the program data folder adds a second entry, and that entry is the current
    // one.
    other.settings.values["CusPath"] = PathToBytes(other.dir / "mine");
    other.Start();
    auto* otherFolders = other.Find<QComboBox>(kIdFolderBox);
    ASSERT_EQ(otherFolders->count(), 2);
    EXPECT_EQ(otherFolders->currentText(), WindowFixture::Shown(other.dir / "mine"));
}

// Chooses File > Exit with the mouse and answers a question with `answer`: whether one came, and its text.
std::pair<bool, QString> ChooseExit(CMainFrame& frame, QMessageBox::StandardButton answer) {
    // The answerer is in place before the click because the question opens while the click is
    // being handled.
    BoxAnswer box(answer);
    ClickMenuItem(frame, Q(texts::kMenuFile), Q(texts::kMenuExit));
    box.Settle();
    return {box.asked, box.text};
}

TEST(MainWindow, ExitAsksOnlyWhileWriteIsEnabledAndNoKeepsTheProgram) {
    WindowFixture window;
    // StartWithPendingEdits leaves Write enabled, the condition for the exit question.
    CMainFrame& frame = window.StartWithPendingEdits();
    EXPECT_TRUE(MenuItem(frame, texts::kMenuWrite)->isEnabled());
    EXPECT_EQ(ChooseExit(frame, QMessageBox::No), std::make_pair(true, Q(Text(kTextExitUnwritten))));
    // Answering No leaves both the window and the pending edits as they were.
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(window.Find(kIdWrite)->isEnabled());

    // Ctrl+Z undoes the edits; Exit then closes without a question.
    PressKey(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window.Find(kIdWrite)->isEnabled());
    EXPECT_FALSE(MenuItem(frame, texts::kMenuUndo)->isEnabled());
    // Yes would close if a question came; first being false shows none was asked.
    EXPECT_FALSE(ChooseExit(frame, QMessageBox::Yes).first);
    EXPECT_FALSE(frame.isVisible());
}

TEST(MainWindow, ExitWithPendingEditsAndYesCloses) {
    WindowFixture window;
    CMainFrame& frame = window.StartWithPendingEdits();
    EXPECT_TRUE(ChooseExit(frame, QMessageBox::Yes).first);
    EXPECT_FALSE(frame.isVisible());
}

TEST(MainWindow, AWriteThatRunsKeepsTheWindowUntilItHasEnded) {
    WindowFixture window;
    CMainFrame& frame = window.StartWithPendingEdits();
    {
        // Clicking Write brings the confirmation first; OK starts the write. The scope ends this
        // answerer before the eject question is awaited.
        BoxAnswer ok(QMessageBox::Ok);
        QTest::mouseClick(window.Find(kIdWrite), Qt::LeftButton);
        EXPECT_EQ(ok.text, Q(Text(kTextConfirmWrite)));
    }
    // Everything that follows depends on the write still running, hence ASSERT.
    ASSERT_EQ(window.view().model().busy(), BusyState::Writing);
    // While busy writing, close() refuses and returns false.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    // Every control that would change the media side waits too.
    for (int32_t id : kMediaControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    for (int32_t id : kWriteControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    {
        // The write ends with the eject question.
        BoxAnswer no(QMessageBox::No);
        // The No answerer is set up before waiting because the eject question opens as the write
        // ends. No declines the eject.
        window.WaitUntilIdle();
        no.Settle();
        EXPECT_EQ(no.text, Q(Text(kTextAskEject)));
    }
    // After the write nothing is pending, so Write is disabled and close() succeeds without a
    // question.
    EXPECT_FALSE(window.Find(kIdWrite)->isEnabled());
    EXPECT_TRUE(frame.close());
}

TEST(MainWindow, CtrlNStartsOverAndAsksOnlyWhileWriteIsEnabled) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    auto* folders = window.Find<QComboBox>(kIdFolderBox);
    // Without edits: no question; the form starts over from the settings as they are now.
    window.settings.values["SamplePath"] = "Dance";
    {
        BoxAnswer none(QMessageBox::Yes);
        PressKey(frame, Qt::Key_N, Qt::ControlModifier);
        none.Settle();
        EXPECT_FALSE(none.asked);
    }
    window.WaitUntilIdle();
    EXPECT_EQ(folders->currentText(), WindowFixture::Shown(ProgramDataFolder() / "Dance"));

    // SamplePath is cleared before edits are made, so only a start-over that goes through shows
    // the effect.
    window.settings.values["SamplePath"] = "";
    window.OpenMedia();
    window.AssignByGesture();
    {
        BoxAnswer no(QMessageBox::No);
        PressKey(frame, Qt::Key_N, Qt::ControlModifier);
        no.Settle();
        EXPECT_TRUE(no.asked);
        EXPECT_EQ(no.text, Q(texts::kStartOverUnwritten));
    }
    EXPECT_TRUE(window.Find(kIdWrite)->isEnabled());
    EXPECT_TRUE(window.Find(kIdMediaTree)->isEnabled());
    // After No, the form keeps the folder from the earlier start-over and the media stays open.
    EXPECT_EQ(folders->currentText(), WindowFixture::Shown(ProgramDataFolder() / "Dance"));
    {
        BoxAnswer yes(QMessageBox::Yes);
        PressKey(frame, Qt::Key_N, Qt::ControlModifier);
        yes.Settle();
        EXPECT_TRUE(yes.asked);
    }
    window.WaitUntilIdle();
    // After Yes, the cleared SamplePath leaves the program data folder as the current entry.
    EXPECT_EQ(folders->currentText(), WindowFixture::Shown(ProgramDataFolder()));
    // The start-over also closes the media, so its controls and the write controls are disabled
    // again.
    for (int32_t id : kMediaControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    for (int32_t id : kWriteControls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
}

TEST(MainWindow, OneSelectionAreaAtATime) {
    WindowFixture window;
    window.Start();
    window.OpenMedia();
    auto* packages = window.Find<QTreeWidget>(kIdPackageList);
    auto* tree = window.Find<QTreeWidget>(kIdMediaTree);
    ASSERT_GT(packages->topLevelItemCount(), 0);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    // The click goes to the viewport at the row's centre, the way a user's click selects it.
    QTest::mouseClick(packages->viewport(), Qt::LeftButton, {}, packages->visualItemRect(packages->topLevelItem(0)).center());
    EXPECT_EQ(packages->selectedItems().size(), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    EXPECT_EQ(tree->selectedItems().size(), 1);
    // Selecting in the media tree clears the package list's selection.
    EXPECT_TRUE(packages->selectedItems().isEmpty());
    // A click in a Game Mode list clears the tree's selection, even where the list holds no item.
    auto* third = window.Find<QTreeWidget>(kIdGameMode3);
    // With no position given, the click lands at the viewport's centre, which may be empty.
    QTest::mouseClick(third->viewport(), Qt::LeftButton);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
}

TEST(MainWindow, CannotBeMadeSmallerThanItsFirstSize) {
    WindowFixture window;
    CMainFrame& frame = window.Start();
    const QSize first = frame.size();
    // The first size becomes the minimum size.
    EXPECT_EQ(frame.minimumSize(), first);
    EXPECT_EQ(window.view().size(), window.view().formSize());
    frame.resize(first - QSize(100, 100));
    EXPECT_EQ(frame.size(), first);
    // A narrower width is clamped back to the first width, while a taller height is accepted as
    // asked.
    frame.resize(first.width() / 2, first.height() * 2);
    EXPECT_EQ(frame.size(), QSize(first.width(), first.height() * 2));
}

}  // namespace
}  // namespace tw::app
