#pragma once
// The program's help: our own pages (compiled in under ":/help/") in a browser window of the
// program. There is one help window at a time; asking for help again brings it to the front.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace tw::app {

class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows `page` (a page of the help, with an anchor or not), then brings the window forward.
    void ShowPage(const QUrl& page);

private:
    QTextBrowser* browser_;
};

// Opens the help at its contents page.
void ShowHelpTopics(QWidget* parent);
// Opens the help where it explains message `textId` of the string table.
void ShowHelpForMessage(QWidget* parent, int textId);

// The page and anchor that explain message `textId`.
QUrl MessageHelpPage(int textId);

}  // namespace tw::app
