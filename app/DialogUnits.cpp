/*
 * Converts the form's dialog units to pixels from one font's metrics, which are measured once in
 * the constructor. Horizontal units scale by a quarter of the average letter width, vertical units
 * by an eighth of the line height. Results are rounded half away from zero.
 */
#include "app/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace tw::app {
namespace {

// value × numerator / denominator, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Worked values: Scale(2, 7, 4) = (14 + 2) / 4 = 4, and Scale(-2, 7, 4) = (-14 - 2) / 4 = -4.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width, so adding 1 and halving rounds it: an advance of
    // 390 gives 15, then 8.
    averageCharWidth_ = qMax(1, (letters / 26 + 1) / 2);
    charHeight_ = qMax(1, metrics.height());
}

int DialogUnits::X(int units) const { return Scale(units, averageCharWidth_, 4); }
int DialogUnits::Y(int units) const { return Scale(units, charHeight_, 8); }

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = X(x), top = Y(y);
    // The far edge is scaled separately from the near one, so rectangles that meet in units also
    // meet in pixels. With width 7: X(1) = 2 and X(3) = 5, so the width is 3, not X(2) = 4.
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

}  // namespace tw::app
