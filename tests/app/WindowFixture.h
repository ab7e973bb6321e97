#pragma once
// The main window for widget tests, on Qt's offscreen platform: a program data folder of the
// test's own, settings in memory, a volume double and a temporary folder in the test's folder, so
// that nothing of the user's is read or touched. The process's QApplication lives from before the
// first test until after the last one.

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/TailwrightApp.h"
#include "support/ModelHarness.h"
#include "tests/app/ModalDialog.h"
#include "support/TempDir.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tw::test {

class WindowFixture {
public:
    WindowFixture();
    ~WindowFixture();

    // Opens the main window as the program does at start, and waits until the first scan ended.
    app::CMainFrame& Start();
    // Runs the event loop until the model is idle.
    void WaitUntilIdle();

    app::CTailwrightView& view() { return frame->view(); }
    // The form's control with id `id`.
    template <typename Control = QWidget>
    Control* Find(int id) {
        return view().findChild<Control*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }
    // The folder's native path as the window shows it.
    static QString Shown(const fs::path& path);

    // A Flashpod below the test folder, opened as the drive button opens it.
    void OpenMedia();
    // The package of the Custom Data folder, assigned by selecting its row and clicking "<".
    void AssignByGesture();
    // Start, OpenMedia and AssignByGesture: the window with edits not yet written.
    app::CMainFrame& StartWithPendingEdits();

    TempDir dir;
    MemorySettings settings;
    std::optional<int> uiLanguage;  // as --language asks; the build's when none
    fs::path programFolder;
    std::unique_ptr<app::CMainFrame> frame;
};

// Answers the next message box with `button` (with a real click; a box without it with its
// default button) and keeps its text. Arm it
// before the action that may ask; `asked` says whether a box came.
class BoxAnswer {
public:
    explicit BoxAnswer(QMessageBox::StandardButton button);
    // Lets the event loop run until any box the action was to show has been answered.
    void Settle();

    bool asked = false;
    QString text;

private:
    app::NextModalDialog<QMessageBox> box_;
};

// How many pixels of the item's text (right of its icon) are drawn in `color`, or nearly so where
// the glyphs' edges are smoothed into the background (each channel within `tolerance`).
int TextPixels(QTreeWidget& list, QTreeWidgetItem* item, const QColor& color, int tolerance = 48);

// Clicks menu `title` in the frame's menu bar, then its item `item`, with the mouse.
void ClickMenuItem(QWidget& frame, const QString& title, const QString& item);

}  // namespace tw::test
