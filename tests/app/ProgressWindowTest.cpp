// The progress window of a write: up, centred over the form, while the write runs, and gone when
// it has ended, at every write.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormIds.h"
#include "app/UiText.h"
#include "platform/Strings.h"

namespace tw::app {
namespace {

using test::BoxAnswer;
using test::WindowFixture;

// The progress windows on screen.
QList<QDialog*> ShownProgressWindows() {
    QList<QDialog*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == UiText(texts::kProgressWindow))
            shown << dialog;
    return shown;
}

// Clicks Write, confirms, and checks the window while the write runs; answers the eject question.
void WriteAndWatch(WindowFixture& window) {
    {
        BoxAnswer ok(QMessageBox::Ok);
        QTest::mouseClick(window.Find(kIdWrite), Qt::LeftButton);
        EXPECT_EQ(ok.text, UiText(kTextConfirmWrite));
    }
    ASSERT_EQ(window.view().model().busy(), BusyState::Writing);
    const QList<QDialog*> shown = ShownProgressWindows();
    ASSERT_EQ(shown.size(), 1);
    QDialog& progress = *shown.front();
    EXPECT_FALSE(progress.isModal());
    EXPECT_FALSE(progress.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QList<QLabel*> labels = progress.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), UiText(texts::kNowCustomizing));
    EXPECT_NE(progress.findChild<QWidget*>(QStringLiteral("1053")), nullptr);
    EXPECT_EQ(progress.findChild<QPushButton*>()->text(), UiText(texts::kCancel));
    const QRect form(window.view().mapToGlobal(QPoint()), window.view().size());
    EXPECT_LE((progress.frameGeometry().center() - form.center()).manhattanLength(), 2);
    // Escape leaves it up.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());

    BoxAnswer no(QMessageBox::No);
    window.WaitUntilIdle();
    no.Settle();
    EXPECT_EQ(no.text, UiText(kTextAskEject));
    EXPECT_TRUE(ShownProgressWindows().isEmpty());
}

TEST(ProgressWindow, ShownWhileEachWriteRunsAndGoneAfterIt) {
    WindowFixture window;
    window.StartWithPendingEdits();
    WriteAndWatch(window);
    // A second write without restarting brings a fresh window.
    window.AssignByGesture();
    WriteAndWatch(window);
}

}  // namespace
}  // namespace tw::app
