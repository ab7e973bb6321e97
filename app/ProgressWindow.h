#pragma once
// The window shown while a write runs: "Now Customizing........" above the looping clip KAVO.AVI of
// the program data folder and the bar of the write's progress, and a Cancel button that asks the
// write to stop while it still can. It has no close box: the write removes it when it ends.

#include <functional>

#include <QDialog>

#include "platform/Progress.h"

class QPushButton;

namespace tw::app {

class CProgressAnimation;

class CProgressWindow : public QDialog {
    Q_OBJECT

public:
    // `cancel` runs when the user clicks Cancel (once: the button then stays off).
    CProgressWindow(QWidget* owner, std::function<void()> cancel);

    void SetProgress(const ProgressSnapshot& progress);
    // Centres the shown window over `form`, keeping its size.
    void CentreOver(const QWidget& form);

    // Escape does not close it; only the end of the write does.
    void reject() override {}

private:
    CProgressAnimation* animation_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tw::app
