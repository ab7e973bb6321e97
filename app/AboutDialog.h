#pragma once
// Stand-in until the About box arrives.

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace tw::app {

inline void ShowAboutBox(QWidget* parent, const QString& mediaStatusText) {
    QMessageBox::about(parent, QStringLiteral("Tailwright Version"), mediaStatusText);
}

}  // namespace tw::app
