/*
 * Tests the about box in two ways. One builds a CAboutDialog directly and looks through its
 * labels. The other opens it through ShowAboutBox and drives it from inside its modal loop; the
 * handler is registered with WhenModalDialogOpens before the call that opens the box, and a flag
 * shows that it ran.
 */
#include "app/AboutDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/UiText.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

// findChildren searches at any depth, so labels inside nested layouts or group boxes are collected
// too.
QStringList LabelTexts(const QWidget& box) {
    QStringList texts;
    for (const auto* label : box.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(AboutDialog, ShowsTheVersionTheNoticeAndTheIcon) {
    CAboutDialog box(QString{});
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tailwright Version"));
    EXPECT_EQ(ProgramVersion(), QStringLiteral("2.0"));
    const QStringList texts = LabelTexts(box);
    EXPECT_TRUE(texts.contains(QStringLiteral("Tailwright Version 2.0")));
    EXPECT_TRUE(texts.contains(UiText(texts::kLegalNotice)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Flashpod Status")));
    // The icon is checked as any label that carries a non-null pixmap, since no label text
    // identifies it.
    const auto labels = box.findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) { return !label->pixmap().isNull(); }));
}

// The second case gives CRLF line ends and expects the shown text to hold plain LF line ends.
TEST(AboutDialog, ShowsTheMediaStatusGivenReadOnly) {
    const struct {
        const char* name;
        QString given;
        QString shown;
    } cases[] = {
        {"before a media was opened", QString(), QString()},
        {"after a media was opened",
         QStringLiteral("KAVO SOUL ver 2\r\n\r\nCUSTOM ver 3\r\n\r\nSpace Remaining :123456 byte\r\n\r\n"),
         QStringLiteral("KAVO SOUL ver 2\n\nCUSTOM ver 3\n\nSpace Remaining :123456 byte\n\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString status = c.given;
        bool drove = false;
        WhenModalDialogOpens<CAboutDialog>([&](CAboutDialog& box) {
            drove = true;
            // The box keeps its own copy of the text it was opened with.
            status = QStringLiteral("changed while the box is open");
            auto* shown = box.findChild<QPlainTextEdit*>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->toPlainText(), c.shown);
            EXPECT_TRUE(shown->isReadOnly());
            // Typing and Delete go to the focused editor; because it is read-only, the text must
            // stay exactly as shown.
            shown->setFocus();
            QTest::keyClicks(shown, QStringLiteral("typed"));
            QTest::keyClick(shown, Qt::Key_Delete);
            EXPECT_EQ(shown->toPlainText(), c.shown);
            // Return must close the box, so ShowAboutBox returns and the loop can go on to the
            // next case.
            QTest::keyClick(&box, Qt::Key_Return);
            EXPECT_FALSE(box.isVisible());
        });
        QWidget parent;
        ShowAboutBox(&parent, status);
        // Without this check, a box that never opened modally would skip every expectation above
        // and still pass.
        EXPECT_TRUE(drove);
    }
}

}  // namespace
}  // namespace tw::app
