#pragma once
// The moving picture of the progress window: the clip (KAVO.AVI) playing from its first frame to
// its last and over again while the window is shown, so the user sees that work goes on even when
// a phase gives no numbers, and below it a bar that fills with the part of the current phase that
// is done, over a line that names the phase and its numbers. Without a clip the area above the bar stays empty.

#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/AviClip.h"
#include "platform/Progress.h"

namespace tw::app {

// The line under the bar: the phase and how much of it is done ("Copying  1.2 MB / 32.0 MB";
// packages while scanning).
QString ProgressText(const ProgressSnapshot& progress);

class CProgressAnimation : public QWidget {
    Q_OBJECT

public:
    CProgressAnimation(QWidget* parent, std::optional<AviClip> clip);

    void SetProgress(const ProgressSnapshot& progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_{this};
    // The clip's frames, its background (the colour of its first pixel) made transparent, so the
    // clip stands on the window's own background.
    std::vector<QImage> frames_;
    size_t frame_ = 0;
    ProgressSnapshot progress_;
};

}  // namespace tw::app
