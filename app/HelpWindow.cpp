/*
 * Keeps at most one help window, showing pages from the :/help resources in a text browser with
 * Contents, Back and Forward buttons. The window is made on first request and deleted when closed,
 * then made again on the next request. Both show functions load a page and bring the window to the
 * front.
 */
#include "app/HelpWindow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/Pictures.h"
#include "app/UiText.h"

namespace tw::app {
namespace {

const QUrl kContentsPage(QStringLiteral("index.html"));

// The QPointer turns null when the window deletes itself on close, which tells TheHelpWindow to
// build a new one.
QPointer<CHelpWindow> helpWindow;

// The help window, made the first time it is asked for; it deletes itself when closed.
CHelpWindow& TheHelpWindow(QWidget* parent) {
    if (helpWindow == nullptr) {
        helpWindow = new CHelpWindow(parent);
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *helpWindow;
}

}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(UiText(texts::kHelpTitle));
    setWindowIcon(ApplicationIcon());
    resize(640, 560);
    browser_->setSearchPaths({QStringLiteral(":/help")});
    browser_->setOpenExternalLinks(false);

    auto* contents = new QPushButton(UiText(texts::kHelpContents), this);
    auto* back = new QPushButton(UiText(texts::kHelpBack), this);
    auto* forward = new QPushButton(UiText(texts::kHelpForward), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(kContentsPage); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // Back and Forward start disabled and then follow the browser's history.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void CHelpWindow::ShowPage(const QUrl& page) {
    browser_->setSource(page);
    show();
    // show does not restore a minimized window; raise and activateWindow then put it in front of
    // the form.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

// Every message shares one page with its own anchor: text id 42 gives messages.html#m42.
QUrl MessageHelpPage(int textId) { return QUrl(QStringLiteral("messages.html#m%1").arg(textId)); }

void ShowHelpTopics(QWidget* parent) { TheHelpWindow(parent).ShowPage(kContentsPage); }

void ShowHelpForMessage(QWidget* parent, int textId) { TheHelpWindow(parent).ShowPage(MessageHelpPage(textId)); }

}  // namespace tw::app
