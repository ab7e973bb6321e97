#include "app/Pictures.h"

#include <algorithm>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "engine/PackageTypes.h"

namespace tw::app {
namespace {

QIcon SvgIcon(const QString& path) {
    if (!QFile::exists(path)) return {};
    return QIcon(path);
}

}  // namespace

QPixmap RenderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QPixmap TitleBanner(qreal devicePixelRatio) {
    return RenderSvg(QStringLiteral(":/images/banner.svg"), QSize(345, 25), devicePixelRatio);
}

QPixmap SplashPicture(qreal devicePixelRatio) {
    return RenderSvg(QStringLiteral(":/images/splash.svg"), QSize(480, 284), devicePixelRatio);
}

QIcon ApplicationIcon() { return SvgIcon(QStringLiteral(":/images/app-icon.svg")); }
QIcon DriveIcon() { return SvgIcon(QStringLiteral(":/images/drive.svg")); }
QIcon TrashIcon() { return SvgIcon(QStringLiteral(":/images/trash.svg")); }

QIcon TypeIcon(int index) {
    if (index < 0 || index >= TypeIconCount()) return {};
    return SvgIcon(QStringLiteral(":/images/types/%1.svg").arg(index, 2, 10, QLatin1Char('0')));
}

// One image per type code, from 0 (INHE, unknown types and the placeholders) to the highest code
// a package type has; a code no type uses still has its place, so image i stays type code i.
int TypeIconCount() {
    const auto types = PackageTypes();
    return 1 + std::ranges::max_element(types, {}, &PackageType::code)->code;
}

}  // namespace tw::app
