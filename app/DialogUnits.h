#pragma once
// The form's positions are given in dialog units of its font: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its character height. Turning
// them into pixels through the font keeps the form's proportions at any font size and scale.

#include <QFont>
#include <QRect>

namespace tw::app {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    // x, y, width and height in dialog units.
    QRect Rect(int x, int y, int width, int height) const;

    int averageCharWidth() const { return averageCharWidth_; }
    int charHeight() const { return charHeight_; }

private:
    int averageCharWidth_;
    int charHeight_;
};

}  // namespace tw::app
