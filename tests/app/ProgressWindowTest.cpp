// The progress window of a write: up, centred over the form, while the write runs, and gone when
// it has ended, at every write, a failed one too; its clip, and the form beneath it while it is up.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormIds.h"
#include "app/ProgressAnimation.h"
#include "app/UiText.h"
#include "platform/Strings.h"
#include "resources/animation/ClipFrames.h"
#include "support/SampleContent.h"

namespace tw::app {
namespace {

using namespace Qt::StringLiterals;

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

// Clicks Write and confirms: the write then runs, and its progress window is the one up (null,
// with a failure, when it is not).
QDialog* ClickWrite(WindowFixture& window) {
    {
        BoxAnswer ok(QMessageBox::Ok);
        QTest::mouseClick(window.Find(kIdWrite), Qt::LeftButton);
        EXPECT_EQ(ok.text, UiText(kTextConfirmWrite));
    }
    EXPECT_EQ(window.view().model().busy(), BusyState::Writing);
    const QList<QDialog*> shown = ShownProgressWindows();
    EXPECT_EQ(shown.size(), 1);
    return shown.size() == 1 ? shown.front() : nullptr;
}

// Lets the write end, answering the message it ends with by `answer`; that message's text.
QString LetTheWriteEnd(WindowFixture& window, QMessageBox::StandardButton answer) {
    BoxAnswer box(answer);
    window.WaitUntilIdle();
    box.Settle();
    return box.text;
}

// Clicks Write, confirms, and checks the window while the write runs; answers the eject question.
void WriteAndWatch(WindowFixture& window) {
    QDialog* shown = ClickWrite(window);
    ASSERT_NE(shown, nullptr);
    QDialog& progress = *shown;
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

    EXPECT_EQ(LetTheWriteEnd(window, QMessageBox::No), UiText(kTextAskEject));
    EXPECT_TRUE(ShownProgressWindows().isEmpty());
}

// The pixels of the progress window's clip area in the colour of the clip's PC screen, which every
// frame of the clip shows and nothing else in the window has.
int ClipPixels(QDialog& progress) {
    auto* area = progress.findChild<QWidget*>(QStringLiteral("1053"));
    if (!area) return 0;
    const clip::Rgb screen = clip::kPalette[clip::kScreen];
    const QImage shot = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) count += shot.pixel(x, y) == qRgb(screen.red, screen.green, screen.blue);
    return count;
}

TEST(ProgressWindow, NamesThePhaseAndItsNumbersUnderTheBar) {
    const QLocale locale;
    const std::pair<ProgressSnapshot, QString> cases[] = {
        {{Phase::Preparing, 0, 0}, u"Preparing"_s},
        {{Phase::Copying, 1'500'000, 32'000'000},
         u"Copying  "_s + locale.formattedDataSize(1'500'000) + u" / "_s + locale.formattedDataSize(32'000'000)},
        {{Phase::Verifying, 0, 10}, u"Verifying  "_s + locale.formattedDataSize(0) + u" / "_s + locale.formattedDataSize(10)},
        {{Phase::Scanning, 12, 4000}, u"Scanning  12 / "_s + locale.toString(4000)},
    };
    for (const auto& [progress, text] : cases) EXPECT_EQ(ProgressText(progress), text) << text.toStdString();
}

TEST(ProgressWindow, ShownWhileEachWriteRunsAndGoneAfterIt) {
    WindowFixture window;
    window.StartWithPendingEdits();
    WriteAndWatch(window);
    // A second write without restarting brings a fresh window.
    window.AssignByGesture();
    WriteAndWatch(window);
}

// The clip of the program data folder plays in the window; a clip missing, cut short or not a
// clip at all leaves its area empty, and the write goes on as ever.
TEST(ProgressWindow, PlaysTheClipOfTheProgramDataFolderWhenItReads) {
    const std::string clip = test::ReadFile(TW_CLIP_FILE);
    ASSERT_FALSE(clip.empty());
    const struct {
        const char* what;
        std::optional<std::string> file;
        bool played;
    } cases[] = {
        {"the clip the build made", clip, true},
        {"no clip", std::nullopt, false},
        {"a clip cut short", clip.substr(0, clip.size() * 2 / 3), false},
        {"garbage", test::RandomBytes(clip.size(), 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture window;
        if (c.file) test::WriteFile(window.programFolder / "KAVO.AVI", *c.file);
        window.StartWithPendingEdits();
        QDialog* progress = ClickWrite(window);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(ClipPixels(*progress) > 0, c.played);
        EXPECT_EQ(LetTheWriteEnd(window, QMessageBox::No), UiText(kTextAskEject));
        EXPECT_TRUE(ShownProgressWindows().isEmpty());
        EXPECT_FALSE(window.view().editCommandsEnabled());
    }
}

// A write that stops on an error takes its window with it when the message has been answered, and
// the next write brings a fresh one.
TEST(ProgressWindow, GoneAfterAFailedWriteEveryTime) {
    WindowFixture window;
    window.StartWithPendingEdits();
    // The assigned package leaves the Custom Data folder: the write cannot install it.
    fs::remove(window.programFolder / "Dance/DANCE.ADD");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NE(ClickWrite(window), nullptr);
        EXPECT_EQ(LetTheWriteEnd(window, QMessageBox::Ok), UiText(kTextInvalidCustomData));
        EXPECT_TRUE(ShownProgressWindows().isEmpty());
        EXPECT_TRUE(window.view().editCommandsEnabled());
    }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// While the write runs, no control of the form takes input, and the form still repaints.
TEST(ProgressWindow, TheFormIsDisabledAndPaintsWhileAWriteRuns) {
    WindowFixture window;
    window.StartWithPendingEdits();
    const int controls[] = {kIdDriveButton, kIdMediaTree, kIdGameMode1, kIdGameMode2, kIdGameMode3, kIdWrite,
                            kIdUndo,        kIdTrash,     kIdAdd,       kIdFolderBox,  kIdBrowse,    kIdPackageList};
    for (int id : controls) EXPECT_TRUE(window.Find(id)->isEnabled()) << id;

    ASSERT_NE(ClickWrite(window), nullptr);
    for (int id : controls) EXPECT_FALSE(window.Find(id)->isEnabled()) << id;
    // A repaint asked for now is done now, with the write still running on its own thread.
    PaintCounter painted(window.view());
    window.view().update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    EXPECT_GT(painted.count, 0);
    EXPECT_EQ(window.view().model().busy(), BusyState::Writing);

    EXPECT_EQ(LetTheWriteEnd(window, QMessageBox::No), UiText(kTextAskEject));
    for (int id : {kIdDriveButton, kIdFolderBox, kIdBrowse, kIdPackageList}) EXPECT_TRUE(window.Find(id)->isEnabled()) << id;
}

}  // namespace
}  // namespace tw::app
