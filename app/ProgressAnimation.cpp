/*
 * Turns a progress snapshot into the window's moving picture and its status line. The constructor
 * prepares the clip's frames once, and a timer moves through them only while the widget is shown.
 * SetProgress keeps the latest snapshot and asks for a repaint. Each paint draws three things from
 * the bottom up: the text line, the bar above it, and the current frame centred in the space that
 * is left.
 */
#include "app/ProgressAnimation.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>

#include "app/UiText.h"

namespace tw::app {
namespace {

constexpr int kBarHeight = 8;

}  // namespace

QString ProgressText(const ProgressSnapshot& progress) {
    const QString phase = UiText(PhaseName(progress.phase));
    // With no total there is nothing to count against, so the line is the phase name alone and the
    // bar stays empty.
    if (progress.total == 0) return phase;
    const QLocale locale;
    // Scanning counts packages, so the numbers are plain locale-grouped counts, such as "<phase>
    // 1,200 / 3,000". Every other phase counts bytes, which formattedDataSize turns into unit
    // sizes.
    if (progress.phase == Phase::Scanning)
        return QStringLiteral("%1  %2 / %3").arg(phase, locale.toString(qulonglong(progress.done)),
                                                 locale.toString(qulonglong(progress.total)));
    return QStringLiteral("%1  %2 / %3")
        .arg(phase, locale.formattedDataSize(qint64(progress.done)), locale.formattedDataSize(qint64(progress.total)));
}

CProgressAnimation::CProgressAnimation(QWidget* parent, std::optional<AviClip> clip) : QWidget(parent) {
    if (!clip) return;
    // The background is the colour-table index of the first frame's top-left pixel. That entry is
    // made transparent in every frame before the frame is converted to ARGB.
    const int background = clip->frames.front().pixelIndex(0, 0);
    for (QImage& frame : clip->frames) {
        frame.setColor(background, qRgba(0, 0, 0, 0));
        frames_.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    timer_.setInterval(clip->frameMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // After the last frame the index wraps to 0, so the clip loops.
        frame_ = (frame_ + 1) % frames_.size();
        update();
    });
}

void CProgressAnimation::SetProgress(const ProgressSnapshot& progress) {
    // An unchanged snapshot causes no repaint.
    if (progress == progress_) return;
    progress_ = progress;
    update();
}

void CProgressAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every showing plays from the first frame.
    frame_ = 0;
    if (!frames_.empty()) timer_.start();
}

void CProgressAnimation::hideEvent(QHideEvent* event) {
    // The timer stops before hiding, so no frames are stepped or painted while the window is away.
    timer_.stop();
    QWidget::hideEvent(event);
}

void CProgressAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);

    // The clip, centred in the area above the bar and the line that names the phase.
    const int textHeight = fontMetrics().height();
    // For example, a widget 200 pixels high with 15-pixel text leaves 200 − 16 − 15 = 169 pixels
    // for the clip, keeping one bar height of space above the bar.
    const QRect clipArea(0, 0, width(), height() - 2 * kBarHeight - textHeight);
    if (!frames_.empty()) {
        const QImage& frame = frames_[frame_];
        QRect placed(QPoint(), frame.size());
        placed.moveCenter(clipArea.center());
        painter.drawImage(placed.topLeft(), frame);
    }

    // The bar: the part of the current phase that is done.
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets put the one-pixel outline on pixel centres so it draws sharp. The
    // bar's bottom meets the top of the text line.
    const QRectF bar(0.5, height() - textHeight - kBarHeight - 0.5, width() - 1, kBarHeight);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(bar);
    if (progress_.total > 0) {
        // done is clamped to total so the fill never runs past the bar. With done 3 and total 4,
        // the fill takes 0.75 of the bar's width.
        const qreal part = static_cast<qreal>(std::min(progress_.done, progress_.total)) / progress_.total;
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRect(QRectF(bar.left(), bar.top(), bar.width() * part, bar.height()));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, height() - textHeight, width(), textHeight), Qt::AlignCenter, ProgressText(progress_));
}

}  // namespace tw::app
