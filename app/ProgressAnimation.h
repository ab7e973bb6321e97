#pragma once
// The moving picture of the progress window: a ring of spokes that turns while the window is
// shown, so the user sees that work goes on even when a phase gives no numbers, and a bar below
// it that fills with the part of the current phase that is done.

#include <QTimer>
#include <QWidget>

#include "platform/Progress.h"

namespace tw::app {

class CProgressAnimation : public QWidget {
    Q_OBJECT

public:
    explicit CProgressAnimation(QWidget* parent);

    void SetProgress(const ProgressSnapshot& progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_{this};
    int frame_ = 0;
    ProgressSnapshot progress_;
};

}  // namespace tw::app
