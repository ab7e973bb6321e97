#pragma once
// The About box: the program's version, its legal notice, and the status of the last media opened.

#include <QDialog>
#include <QString>

namespace tw::app {

class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    // `mediaStatusText` is copied: the box shows it as it was when the box opened.
    CAboutDialog(const QString& mediaStatusText, QWidget* parent = nullptr);
};

// The program's version, "2.0" for Tailwright 2.0.
QString ProgramVersion();

// Shows the About box modally over `parent`.
void ShowAboutBox(QWidget* parent, const QString& mediaStatusText);

}  // namespace tw::app
