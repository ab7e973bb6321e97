/*
 * Checks the help pages in the Qt resource folder and the window that shows them. ReadPage parses
 * a page with QTextDocument into its plain text, anchor names, followable links and linked style
 * sheets. The page tests use these to require that every message is quoted and anchored on the
 * messages page, that every link resolves, and that every page can be reached. The window test
 * checks that ShowHelpTopics and ShowHelpForMessage share one CHelpWindow, that its Contents and
 * Back buttons navigate, and that closing it deletes it.
 */
#include "app/HelpWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>

#include "app/UiText.h"
#include "platform/Strings.h"

namespace tw::app {
namespace {

// The ":/" prefix reads from the Qt resource system, not from the disk.
const QString kHelpFolder = QStringLiteral(":/help");

// A help page as the help window reads it.
struct HelpPage {
    QString plainText;
    QSet<QString> anchors;
    // The links a reader can follow, and the style sheets the page loads.
    QStringList links;
    QStringList styleSheets;
};

// If the page cannot be opened, the test is marked failed but goes on with empty HTML, so the page
// comes back empty.
HelpPage ReadPage(const QString& name) {
    QFile file(kHelpFolder + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    QTextDocument document;
    document.setHtml(html);
    HelpPage page{document.toPlainText(), {}, {}, {}};
    // Matches only a link tag written with exactly these attributes in this order and quoting; any
    // other spelling is not counted as a style sheet.
    static const QRegularExpression styleSheetLink(
        QStringLiteral(R"re(<link rel="stylesheet" type="text/css" href="([^"]+)">)re"));
    for (const auto& match : styleSheetLink.globalMatch(html)) page.styleSheets << match.captured(1);
    // Walks every text fragment: anchorNames gives the targets a link may point to, and an anchor
    // with a non-empty href gives a link. A fragment with both counts in both lists.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& anchor : format.anchorNames()) page.anchors.insert(anchor);
            if (format.isAnchor() && !format.anchorHref().isEmpty()) page.links << format.anchorHref();
        }
    }
    return page;
}

// Names only, non-recursive, limited to .html files.
QStringList HelpPages() { return QDir(kHelpFolder).entryList({QStringLiteral("*.html")}, QDir::Files); }

// The messages page quotes a text as the user sees it; line breaks and runs of spaces aside.
bool Quotes(const HelpPage& page, std::string_view text) {
    // simplified() trims the ends and turns each run of whitespace into one space, so "Disk\n
    // full" and "Disk full" compare equal.
    return page.plainText.simplified().contains(UiText(text).simplified());
}

TEST(HelpPages, EveryMessageOfTheStringTableIsExplained) {
    const HelpPage messages = ReadPage(QStringLiteral("messages.html"));
    const std::vector<int> ids = MessageTextIds();
    ASSERT_FALSE(ids.empty());
    for (const int id : ids) {
        // The fragment of the URL for a message must be an anchor name on the messages page.
        EXPECT_TRUE(messages.anchors.contains(MessageHelpPage(id).fragment())) << "no help for message " << id;
        EXPECT_TRUE(Quotes(messages, Text(id))) << "the help does not quote message " << id;
    }
}

TEST(HelpPages, EveryFixedMessageIsExplained) {
    const struct {
        const char* anchor;
        std::string_view text;
    } cases[] = {
        {"load2-error", texts::kLoad2Error},
        {"write-recovered-new", texts::kWriteRecoveredNew},
        {"write-recovered-old", texts::kWriteRecoveredOld},
        {"write-recovery-failed", texts::kWriteRecoveryFailed},
        {"media-in-use", texts::kMediaInUse},
        {"media-file-unreadable", texts::kMediaFileUnreadable},
        {"media-holds-link", texts::kMediaHoldsLink},
        {"demo-flashpod-failed", texts::kDemoFlashpodFailed},
        {"system-error", {}},
    };
    const HelpPage messages = ReadPage(QStringLiteral("messages.html"));
    for (const auto& c : cases) {
        EXPECT_TRUE(messages.anchors.contains(QString::fromLatin1(c.anchor))) << c.anchor;
        EXPECT_TRUE(Quotes(messages, c.text)) << c.anchor;
    }
}

TEST(HelpPages, EveryLinkLeadsToAPageAndAnchorThatExist) {
    const QStringList names = HelpPages();
    ASSERT_TRUE(names.contains(QStringLiteral("index.html")));
    QHash<QString, HelpPage> pages;
    for (const QString& name : names) pages.insert(name, ReadPage(name));
    QSet<QString> linkedTo{QStringLiteral("index.html")};
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        for (const QString& link : page->links) {
            SCOPED_TRACE(testing::Message() << page.key().toStdString() << " -> " << link.toStdString());
            const QUrl url(link);
            EXPECT_TRUE(url.isRelative());
            // A link made only of a fragment, such as "#top", has an empty path and points into
            // its own page.
            const QString target = url.path().isEmpty() ? page.key() : url.path();
            // Stops the test at the first link to a page that does not exist.
            ASSERT_TRUE(pages.contains(target));
            if (url.hasFragment()) {
                EXPECT_TRUE(pages[target].anchors.contains(url.fragment()));
            }
            linkedTo.insert(target);
        }
        // Each page must load exactly one style sheet, help.css.
        EXPECT_EQ(page->styleSheets, QStringList{QStringLiteral("help.css")}) << page.key().toStdString();
    }
    EXPECT_TRUE(QFile::exists(kHelpFolder + QStringLiteral("/help.css")));
    // Every page can be found from the others.
    EXPECT_EQ(linkedTo, QSet<QString>(names.cbegin(), names.cend()));
}

TEST(HelpPages, TheFormattingMessageLeadsToTheFormattingPage) {
    const HelpPage messages = ReadPage(QStringLiteral("messages.html"));
    EXPECT_TRUE(messages.links.contains(QStringLiteral("formatting.html")));
    const HelpPage formatting = ReadPage(QStringLiteral("formatting.html"));
    for (const char* needed : {"FAT", "allocation unit", "10000", "Format"})
        EXPECT_TRUE(formatting.plainText.contains(QString::fromLatin1(needed))) << needed;
}

// Takes the first QTextBrowser child and dereferences it without a null check.
QTextBrowser& Browser(CHelpWindow& window) { return *window.findChild<QTextBrowser*>(); }

// Scans all top-level widgets and fails the test if more than one help window exists; returns
// nullptr when there is none.
CHelpWindow* OnlyHelpWindow() {
    CHelpWindow* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CHelpWindow*>(widget)) {
            EXPECT_EQ(found, nullptr) << "more than one help window";
            found = window;
        }
    }
    return found;
}

TEST(HelpWindow, OneWindowShowsTheContentsOrAMessage) {
    QWidget frame;
    frame.show();
    ShowHelpTopics(&frame);
    CHelpWindow* window = OnlyHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Browser(*window).source().path(), QStringLiteral("index.html"));
    EXPECT_EQ(window->windowTitle(), UiText(texts::kHelpTitle));
    EXPECT_TRUE(Browser(*window).toPlainText().contains(UiText(texts::kHelpTitle)));

    // Asking again, for a message this time, shows it in the same window.
    window->hide();
    ShowHelpForMessage(&frame, kTextIncompatibleFormat);
    EXPECT_EQ(OnlyHelpWindow(), window);
    EXPECT_TRUE(window->isVisible());
    // Compares the whole URL, fragment included, so the page must be scrolled to this message's
    // anchor.
    EXPECT_EQ(Browser(*window).source(), MessageHelpPage(kTextIncompatibleFormat));

    // Its Contents button and the history buttons take the user around.
    QAbstractButton* contents = nullptr;
    QAbstractButton* back = nullptr;
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == UiText(texts::kHelpContents)) contents = button;
        if (button->text() == UiText(texts::kHelpBack)) back = button;
    }
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(contents, Qt::LeftButton);
    EXPECT_EQ(Browser(*window).source().path(), QStringLiteral("index.html"));
    // History holds the messages page and then the contents, so Back has somewhere to go.
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(Browser(*window).source().path(), QStringLiteral("messages.html"));

    // Closed, it is gone; the next request makes a new one.
    QPointer<CHelpWindow> closed(window);
    window->close();
    // No event loop runs here, so the pending deferred deletions are carried out by hand; the
    // window is expected to delete itself on close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ShowHelpTopics(&frame);
    ASSERT_NE(OnlyHelpWindow(), nullptr);
    // Closes and deletes the new window so no help window is left for later tests.
    OnlyHelpWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tw::app
