#pragma once
// The program's pictures, drawn from the SVG sources compiled in from resources/images/ at the
// screen's scale, so they stay crisp at 100 % and 200 %. A picture whose source is missing comes
// back null.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tw::app {

// The title banner at the top of the form (345 × 25 pixels at 100 %).
QPixmap TitleBanner(qreal devicePixelRatio);
// The splash picture (480 × 284 pixels at 100 %).
QPixmap SplashPicture(qreal devicePixelRatio);
QIcon ApplicationIcon();
// The drive button's icon.
QIcon DriveIcon();
// The trash button's picture.
QIcon TrashIcon();
// Image `index` of the 16 × 16 icon strip: the icon of package type code `index`.
QIcon TypeIcon(int index);
// The number of images in the icon strip: one for each type code.
int TypeIconCount();

// Renders the SVG resource `path` at `size` logical pixels for a screen of `devicePixelRatio`.
QPixmap RenderSvg(const QString& path, QSize size, qreal devicePixelRatio);

}  // namespace tw::app
