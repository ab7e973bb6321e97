/*
 * Tests the splash window shown over a main window. The splash takes its picture from a swappable
 * source and centres on the screen. It closes on a key, shortcut, click or its single-shot timer,
 * and passes that input on to nothing. The fixture builds a frame with a focused line edit and a
 * button, installs a solid test picture and switches the splash on; TearDown restores the default
 * source and switches it off so later tests start from the usual state. Closed splashes are
 * deleted later, so tests flush deferred deletes before counting the frame's children.
 */
#include "app/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/Pictures.h"

namespace tw::app {
namespace {

// Fills 120x80 logical pixels with dark blue; setting the ratio keeps the logical size at 120x80
// for any ratio, and that is the size the splash is expected to take.
QPixmap TestPicture(qreal devicePixelRatio) {
    QPixmap picture(QSize(120, 80) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::darkBlue);
    return picture;
}

// Returns the first visible top-level CSplashWnd, or null when none is up; a splash that has
// closed but is not yet deleted is not visible and so is not returned.
CSplashWnd* ShownSplash() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<CSplashWnd*>(widget); splash != nullptr && splash->isVisible()) return splash;
    return nullptr;
}

// Flushes pending deferred deletions, so a closed splash no longer appears among the frame's
// children.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A main window with a text box that has the focus and a button.
class SplashWindowTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&frame_);
        layout->addWidget(&edit_);
        layout->addWidget(&button_);
        frame_.show();
        frame_.activateWindow();
        // The wait for exposure comes before setFocus, so the edit holds focus when later key
        // clicks are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
        edit_.setFocus();
        CSplashWnd::SetPictureSource(TestPicture);
        CSplashWnd::EnableSplashScreen(true);
    }
    void TearDown() override {
        CSplashWnd::EnableSplashScreen(false);
        CSplashWnd::SetPictureSource(SplashPicture);
        DeleteClosedWindows();
    }

    QWidget frame_;
    QLineEdit edit_{&frame_};
    QPushButton button_{QStringLiteral("Go"), &frame_};
};

TEST_F(SplashWindowTest, ShowsThePictureCentredOnTheScreen) {
    CSplashWnd::ShowSplashScreen(&frame_);
    CSplashWnd* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->size(), QSize(120, 80));
    EXPECT_EQ(splash->geometry().center(), frame_.screen()->geometry().center());
    EXPECT_EQ(splash->grab().toImage().pixelColor(60, 40), QColor(Qt::darkBlue));
    // A second call while it is up shows no second splash.
    CSplashWnd::ShowSplashScreen(&frame_);
    // The splash is a child of the frame, so finding exactly one child shows the second call added
    // none.
    EXPECT_EQ(frame_.findChildren<CSplashWnd*>().size(), 1);
}

TEST_F(SplashWindowTest, AKeyPressClosesItAndGoesNoFurther) {
    CSplashWnd::ShowSplashScreen(&frame_);
    ASSERT_NE(ShownSplash(), nullptr);
    QTest::keyClick(&edit_, Qt::Key_A);
    EXPECT_EQ(ShownSplash(), nullptr);
    // The key that closed the splash was swallowed, so the edit stays empty.
    EXPECT_EQ(edit_.text(), QString());
    DeleteClosedWindows();
    EXPECT_TRUE(frame_.findChildren<CSplashWnd*>().isEmpty());
    // Once it is gone, keys reach the focused widget again.
    QTest::keyClick(&edit_, Qt::Key_B);
    EXPECT_EQ(edit_.text(), QStringLiteral("b"));
}

TEST_F(SplashWindowTest, AShortcutPressClosesItAndTriggersNothing) {
    QAction close(&frame_);
    close.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    frame_.addAction(&close);
    QSignalSpy triggered(&close, &QAction::triggered);
    CSplashWnd::ShowSplashScreen(&frame_);
    ASSERT_NE(ShownSplash(), nullptr);
    // Before a shortcut fires, the focused widget is asked whether it wants the key: while the
    // splash is up the press is claimed, so no shortcut can take it.
    QKeyEvent shortcutOverride(QEvent::ShortcutOverride, Qt::Key_W, Qt::ControlModifier);
    // The event starts out ignored, so an accepted result can only come from the splash claiming
    // it.
    shortcutOverride.ignore();
    QApplication::sendEvent(&edit_, &shortcutOverride);
    EXPECT_TRUE(shortcutOverride.isAccepted());
    ASSERT_NE(ShownSplash(), nullptr);
    QTest::keyClick(&edit_, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ShownSplash(), nullptr);
    EXPECT_EQ(triggered.count(), 0);
    DeleteClosedWindows();
    // The frame is reactivated before the second press because a window shortcut fires only while
    // its window is active.
    frame_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    QTest::keyClick(&edit_, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(SplashWindowTest, AClickClosesItAndGoesNoFurther) {
    QSignalSpy clicked(&button_, &QPushButton::clicked);
    CSplashWnd::ShowSplashScreen(&frame_);
    ASSERT_NE(ShownSplash(), nullptr);
    QTest::mouseClick(&button_, Qt::LeftButton);
    EXPECT_EQ(ShownSplash(), nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&button_, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SplashWindowTest, ClosesWhenItsTimeIsUp) {
    CSplashWnd::ShowSplashScreen(&frame_);
    CSplashWnd* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    auto* timer = splash->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // The splash closes on a 750 ms single-shot timer that is its child.
    EXPECT_EQ(timer->interval(), 750);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    // A QPointer becomes null once the splash object is destroyed, which is the condition the wait
    // below polls for.
    QPointer<CSplashWnd> watched(splash);
    // Waits for the timer itself, however long the machine takes to get there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 60'000));
    QTest::keyClick(&edit_, Qt::Key_C);
    EXPECT_EQ(edit_.text(), QStringLiteral("c"));
}

TEST_F(SplashWindowTest, NoPictureOrSwitchedOffMeansNoSplash) {
    const struct {
        const char* name;
        bool enabled;
        CSplashWnd::PictureSource source;
    } cases[] = {
        {"picture missing", true, [](qreal) { return QPixmap(); }},
        {"no picture source", true, nullptr},
        {"switched off", false, TestPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty edit, so the single typed letter shows the key was not
        // swallowed.
        edit_.clear();
        // Both the switch and the source change per case; TearDown puts both back after the test.
        CSplashWnd::EnableSplashScreen(c.enabled);
        CSplashWnd::SetPictureSource(c.source);
        CSplashWnd::ShowSplashScreen(&frame_);
        EXPECT_EQ(ShownSplash(), nullptr);
        EXPECT_TRUE(frame_.findChildren<CSplashWnd*>().isEmpty());
        QTest::keyClick(&edit_, Qt::Key_D);
        EXPECT_EQ(edit_.text(), QStringLiteral("d"));
    }
}

}  // namespace
}  // namespace tw::app
