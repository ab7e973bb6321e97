#include "app/ProgressAnimation.h"

#include <QPainter>
#include <algorithm>

namespace tw::app {
namespace {

constexpr int kSpokes = 12;
constexpr int kFrameMilliseconds = 80;
constexpr int kBarHeight = 8;

}  // namespace

CProgressAnimation::CProgressAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kFrameMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kSpokes;
        update();
    });
}

void CProgressAnimation::SetProgress(const ProgressSnapshot& progress) {
    if (progress == progress_) return;
    progress_ = progress;
    update();
}

void CProgressAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void CProgressAnimation::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void CProgressAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Highlight);

    // The ring: the spoke at the head of the turn is darkest, the ones behind it fade.
    const QRectF ringArea(0, 0, width(), height() - 2 * kBarHeight);
    const qreal radius = std::min(ringArea.width(), ringArea.height()) / 2 - 2;
    painter.save();
    painter.translate(ringArea.center());
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        QColor color = ink;
        color.setAlphaF(0.15 + 0.85 * ((spoke + kSpokes - frame_) % kSpokes) / (kSpokes - 1));
        painter.setPen(QPen(color, std::max(2.0, radius / 6), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius / 2), QPointF(0, -radius));
        painter.rotate(360.0 / kSpokes);
    }
    painter.restore();

    // The bar: the part of the current phase that is done.
    const QRectF bar(0.5, height() - kBarHeight - 0.5, width() - 1, kBarHeight);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(bar);
    if (progress_.total > 0) {
        const qreal part = static_cast<qreal>(std::min(progress_.done, progress_.total)) / progress_.total;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRect(QRectF(bar.left(), bar.top(), bar.width() * part, bar.height()));
    }
}

}  // namespace tw::app
