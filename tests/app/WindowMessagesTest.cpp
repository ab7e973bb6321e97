/*
 * Checks that WindowMessages shows a box with the program's title and the message's text, and that
 * only a message that points the user to help has a Help button. Clicking that button opens the
 * help window at the message's own page. The box is modal, so a handler armed before each Show
 * answers it from inside the box's event loop, and Show returns once it is clicked.
 */
#include "app/WindowMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "app/HelpWindow.h"
#include "app/UiText.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

// Returns the first top-level widget that is a CHelpWindow, or null when none is open; a message
// without a Help button must leave it null.
CHelpWindow* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CHelpWindow*>(widget)) return window;
    return nullptr;
}

TEST(WindowMessages, TheMessageThatSaysClickHelpHasAHelpButton) {
    const struct {
        int textId;
        bool helpButton;
    } cases[] = {
        {kTextIncompatibleFormat, true},
        {kTextNoDataOnDrive, false},
    };
    QWidget frame;
    frame.show();
    WindowMessages messages(&frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textId);
        bool drove = false;
        WhenModalDialogOpens<QMessageBox>([&](QMessageBox& box) {
            drove = true;
            EXPECT_EQ(box.windowTitle(), UiText(texts::kTitle));
            EXPECT_EQ(box.text(), UiText(c.textId));
            QAbstractButton* help = box.button(QMessageBox::Help);
            ASSERT_EQ(help != nullptr, c.helpButton);
            // Help is clicked where the box has one, otherwise Ok, so the box always closes and
            // Show returns.
            QTest::mouseClick(help != nullptr ? help : box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        messages.Show(c.textId);
        EXPECT_TRUE(drove);
        CHelpWindow* help = HelpWindow();
        ASSERT_EQ(help != nullptr, c.helpButton);
        if (help != nullptr) {
            EXPECT_TRUE(help->isVisible());
            EXPECT_EQ(help->findChild<QTextBrowser*>()->source(), MessageHelpPage(c.textId));
            help->close();
            // Runs the deletions that are still pending before the next case, so a help window
            // deleted on close is gone when HelpWindow looks again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

}  // namespace
}  // namespace tw::app
