/*
 * Implements the shared window fixture for the app tests. The constructor lays down a program data
 * folder with a capacity file and one custom package. Start opens the main window with fake
 * services, then OpenMedia and AssignByGesture build a pending edit; StartWithPendingEdits chains
 * all three. BoxAnswer answers message boxes by clicking a chosen button and records their text,
 * TextPixels counts pixels of a colour in a tree row's text, and ClickMenuItem drives the menu bar
 * with real clicks.
 */
#include "WindowFixture.h"

#include <QFile>
#include <QImage>
#include <cstdlib>
#include <QAbstractButton>
#include <QPushButton>
#include <QMenuBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/FormIds.h"
#include "platform/Paths.h"
#include "platform/ProgramData.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"

namespace tw::test {
WindowFixture::WindowFixture() : programFolder(dir / "program") {
    WriteCapacityFile(programFolder, 2, 40, 12, 5);
    // Points program data lookups at the test's own folder; the destructor clears this setting
    // again.
    SetProgramDataFolder(programFolder);
    // The one package of the Custom Data folder the window starts with (the program folder).
    PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("L2", "Dance")
        .Names("N2", "Test Dance")
        .CustomUnits(2)
        .WriteTo(programFolder / "Dance/DANCE.ADD");
}

WindowFixture::~WindowFixture() {
    // The window is destroyed first, so it is gone before the program data folder setting is
    // cleared.
    frame.reset();
    SetProgramDataFolder({});
}

app::CMainFrame& WindowFixture::Start() {
    app::CTailwrightView::Services services;
    services.media.settings = &settings;
    // Every volume query reports the same fixed figures, so results do not depend on the machine's
    // real disk.
    services.media.queryVolume = [](const fs::path&) { return VolumeInfo{4u << 20, 3u << 20, 4096}; };
    services.temporaryRoot = dir / "tmp";
    services.uiLanguage = uiLanguage;
    fs::create_directories(services.temporaryRoot);
    frame = app::OpenMainWindow(std::move(services));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // Waiting until idle lets start-up work finish before the caller acts on the window.
    WaitUntilIdle();
    return *frame;
}

void WindowFixture::WaitUntilIdle() {
    while (view().model().busy() != BusyState::Idle) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
}

// Converts the path to bytes and decodes them with Qt's file-name decoding, giving the path as a
// QString.
QString WindowFixture::Shown(const fs::path& path) { return QFile::decodeName(PathToBytes(path).c_str()); }

void WindowFixture::OpenMedia() {
    WriteMedia(dir / "pod", MediaContent{});
    // The empty last component gives the drive path a trailing separator, and the test requires
    // OpenDrive to return 0.
    ASSERT_EQ(view().model().OpenDrive(dir / "pod" / ""), 0);
    ASSERT_TRUE(view().model().mediaControlsEnabled());
}

void WindowFixture::AssignByGesture() {
    auto* list = Find<QTreeWidget>(app::kIdPackageList);
    ASSERT_GT(list->topLevelItemCount(), 0);
    QTreeWidgetItem* row = list->topLevelItem(0);
    // Clicks the centre of the first row to select it before pressing Add, so the assignment goes
    // through the same clicks a user would make.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    QTest::mouseClick(Find(app::kIdAdd), Qt::LeftButton);
    ASSERT_TRUE(view().editCommandsEnabled());
}

app::CMainFrame& WindowFixture::StartWithPendingEdits() {
    Start();
    OpenMedia();
    AssignByGesture();
    return *frame;
}

BoxAnswer::BoxAnswer(QMessageBox::StandardButton button)
    : box_([this, button](QMessageBox& box) {
          asked = true;
          text = box.text();
          QAbstractButton* answer = box.button(button);
          // A box without that button (a message with OK only) is closed with the one it has.
          QTest::mouseClick(answer ? answer : static_cast<QAbstractButton*>(box.defaultButton()), Qt::LeftButton);
      }) {}

// Processes pending events so a box already queued is answered, then stops box_ so later boxes are
// left alone.
void BoxAnswer::Settle() {
    QCoreApplication::processEvents();
    box_.Stop();
}

namespace {

// True when each of red, green and blue is within tolerance of the target; alpha is ignored.
bool Near(QRgb pixel, const QColor& color, int tolerance) {
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

}  // namespace

int TextPixels(QTreeWidget& list, QTreeWidgetItem* item, const QColor& color, int tolerance) {
    const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is in device pixels while item rects are logical, so each logical point is scaled
    // by the ratio: at ratio 2, logical (10,5) reads device pixel (20,10).
    const qreal ratio = shot.devicePixelRatio();
    QRect text = list.visualItemRect(item);
    // The text is taken to start after the icon plus a 2 pixel gap, so icon pixels are not
    // counted.
    text.setLeft(list.visualRect(list.indexFromItem(item)).left() + list.iconSize().width() + 2);
    int count = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            if (Near(shot.pixel(qRound(x * ratio), qRound(y * ratio)), color, tolerance)) ++count;
    return count;
}

void ClickMenuItem(QWidget& frame, const QString& title, const QString& item) {
    auto* bar = frame.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == title) menu = action->menu();
    ASSERT_NE(menu, nullptr) << title.toStdString();
    // Opening the menu with a click and waiting for it to be exposed gives valid item geometry for
    // the second click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* action : menu->actions()) {
        if (action->text() != item) continue;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    // Reached only when no item of the menu has the given text.
    FAIL() << "no item " << item.toStdString();
}

}  // namespace tw::test
