#pragma once
// The main window: a plain resizable frame around the form, with the caption "Tailwright 2", the
// File and Help menus and the form's keys, no toolbar and no status bar. It never becomes smaller
// than the form's first size.

#include <QMainWindow>

#include "app/TailwrightView.h"

class QAction;

namespace tw::app {

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CTailwrightView::Services services, QWidget* parent = nullptr);

    CTailwrightView& view() { return *view_; }

    // "E&xit": asks first while Write is enabled; No keeps the program.
    void OnExit();
    // Ctrl+N: starts the form over, as at start; asks first while Write is enabled.
    void OnNew();

protected:
    // The close box and Exit close without a question of their own; a write or an eject that
    // runs keeps the window until it has ended, a package scan is stopped.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();

    CTailwrightView* view_;
    QAction* writeAction_ = nullptr;
    QAction* undoAction_ = nullptr;
};

}  // namespace tw::app
