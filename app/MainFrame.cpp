/*
 * Builds the main window around the form view and connects the File and Help menus and Ctrl+N to
 * it. Write and Undo follow the view's editCommandsEnabled: they are set once here, then on each
 * editCommandsChanged. The same flag decides whether Exit and Ctrl+N ask before discarding
 * unwritten changes. A close first checks the model's busy state.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>

#include "app/AboutDialog.h"
#include "app/HelpWindow.h"
#include "app/Pictures.h"
#include "app/SplashWindow.h"
#include "platform/Strings.h"

namespace tw::app {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CMainFrame::CMainFrame(CTailwrightView::Services services, QWidget* parent)
    : QMainWindow(parent), view_(new CTailwrightView(std::move(services), this)) {
    // The caption is fixed: no document name ever joins it.
    setWindowTitle(FromUtf8(texts::kTitle));
    setWindowIcon(ApplicationIcon());
    setCentralWidget(view_);
    CreateMenus();
    CSplashWnd::ShowSplashScreen(this);
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu(FromUtf8(texts::kMenuFile));
    writeAction_ = file->addAction(FromUtf8(texts::kMenuWrite), view_, &CTailwrightView::OnWrite);
    undoAction_ = file->addAction(FromUtf8(texts::kMenuUndo), view_, &CTailwrightView::OnUndo);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    file->addSeparator();
    file->addAction(FromUtf8(texts::kMenuExit), this, &CMainFrame::OnExit);
    QMenu* help = menuBar()->addMenu(FromUtf8(texts::kMenuHelp));
    help->addAction(FromUtf8(texts::kMenuHelpTopics), this, [this] { ShowHelpTopics(this); });
    help->addSeparator();
    help->addAction(FromUtf8(texts::kMenuAbout), this,
                    [this] { ShowAboutBox(this, FromUtf8(view_->model().mediaStatusText())); });
    // Set now, since the signal reports only later changes.
    for (QAction* action : {writeAction_, undoAction_}) action->setEnabled(view_->editCommandsEnabled());
    connect(view_, &CTailwrightView::editCommandsChanged, this, [this](bool enabled) {
        writeAction_->setEnabled(enabled);
        undoAction_->setEnabled(enabled);
    });
    // Ctrl+N starts the form over. The other keys of the framework's file and edit commands
    // (Ctrl+O, Ctrl+S, Ctrl+C, Ctrl+X, Ctrl+V, Alt+Backspace) have no command here.
    auto* startOver = new QAction(this);
    startOver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(startOver, &QAction::triggered, this, &CMainFrame::OnNew);
    addAction(startOver);
}

void CMainFrame::OnExit() {
    // A Yes still passes through closeEvent, which can refuse during a write or an eject.
    if (view_->editCommandsEnabled() && !view_->messages().AskYesNo(kTextExitUnwritten)) return;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    CMediaModel& model = view_->model();
    switch (model.busy()) {
        case BusyState::Writing:
        // An ignored event keeps the window open; a scan is cancelled and the close goes on.
        case BusyState::Ejecting: event->ignore(); return;
        case BusyState::Scanning: model.CancelScan(); break;
        case BusyState::Idle: break;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::OnNew() {
    // The form is greyed while a job runs; starting over waits for its end.
    if (view_->model().busy() != BusyState::Idle) return;
    if (view_->editCommandsEnabled() && !view_->messages().AskYesNoText(texts::kStartOverUnwritten)) return;
    view_->OnInitialUpdate();
}

}  // namespace tw::app
