/*
 * Checks the program's built-in pictures. At device pixel ratios 1 and 2, each banner, splash and
 * icon must be non-null, sized to its logical size times the ratio, and hold at least one visible
 * pixel, which HasInk tests. A second test ties each package type's icon code to the media side's
 * TypeImage lookup and requires indices outside the strip to give a null icon.
 */
#include "app/Pictures.h"

#include <QImage>
#include <gtest/gtest.h>

#include "engine/PackageTypes.h"
#include "media/MediaTypes.h"

namespace tw::app {
namespace {

// True when the picture holds at least one pixel that is not fully transparent.
bool HasInk(const QPixmap& pixmap) {
    // Converting to ARGB32 first lets qAlpha read an alpha value whatever format the pixmap was
    // stored in.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

TEST(Pictures, PicturesRenderAtTheScreensScale) {
    for (const qreal dpr : {1.0, 2.0}) {
        const struct {
            const char* name;
            QPixmap pixmap;
            QSize size;
        } pictures[] = {
            {"banner", TitleBanner(dpr), QSize(345, 25)},
            {"splash", SplashPicture(dpr), QSize(480, 284)},
            {"application icon", ApplicationIcon().pixmap(QSize(32, 32), dpr), QSize(32, 32)},
            {"drive", DriveIcon().pixmap(QSize(16, 16), dpr), QSize(16, 16)},
            {"trash", TrashIcon().pixmap(QSize(24, 24), dpr), QSize(24, 24)},
        };
        for (const auto& picture : pictures) {
            SCOPED_TRACE(testing::Message() << picture.name << " at " << dpr);
            ASSERT_FALSE(picture.pixmap.isNull());
            // Multiplying a QSize by a qreal rounds each side, so the 345x25 banner at ratio 2
            // must measure 690x50 device pixels.
            EXPECT_EQ(picture.pixmap.size(), picture.size * dpr);
            EXPECT_TRUE(HasInk(picture.pixmap));
        }
        for (int index = 0; index < TypeIconCount(); ++index) {
            const QPixmap icon = TypeIcon(index).pixmap(QSize(16, 16), dpr);
            ASSERT_FALSE(icon.isNull()) << "type icon " << index << " at " << dpr;
            EXPECT_EQ(icon.size(), QSize(16, 16) * dpr) << "type icon " << index;
            EXPECT_TRUE(HasInk(icon)) << "type icon " << index;
        }
    }
}

TEST(Pictures, EveryTypeHasItsIconInTheStrip) {
    // The package list shows image TypeCode, the media side image TypeImage; both name the same
    // picture for a keyword, and the strip holds it.
    for (const auto& type : PackageTypes()) {
        EXPECT_LT(type.code, TypeIconCount()) << type.keyword;
        EXPECT_EQ(TypeImage(type.keyword), type.code) << type.keyword;
    }
    EXPECT_EQ(TypeImage("INHE"), TypeCode("INHE"));
    EXPECT_LT(kSpImage, TypeIconCount());
    // TypeIconCount is one past the last valid index, so both it and -1 fall outside the strip and
    // must give a null icon.
    EXPECT_TRUE(TypeIcon(TypeIconCount()).isNull());
    EXPECT_TRUE(TypeIcon(-1).isNull());
}

}  // namespace
}  // namespace tw::app
