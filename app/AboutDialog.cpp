/*
 * Builds and shows a modal About box. The program's icon spans the first two rows on the left.
 * Beside it sit the caption with the version and the legal notice. An OK button spans the same two
 * rows on the right. Below them, a label and a read-only text view hold the media status that the
 * caller passes in, and both span the text and button columns. ShowAboutBox makes the dialog on
 * the stack and runs it until it is closed.
 */
#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Pictures.h"
#include "app/UiText.h"

namespace tw::app {

QString ProgramVersion() { return QStringLiteral(TW_VERSION); }

CAboutDialog::CAboutDialog(const QString& mediaStatusText, QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText(texts::kAboutCaption));
    auto* layout = new QGridLayout(this);

    auto* icon = new QLabel(this);
    // The pixmap is asked for at the widget's device pixel ratio, so on a scaled screen it is
    // drawn from enough pixels to stay sharp at 32 logical pixels.
    icon->setPixmap(ApplicationIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(UiText(texts::kAboutCaption) + u' ' + ProgramVersion(), this), 0, 1);
    layout->addWidget(new QLabel(UiText(texts::kLegalNotice), this), 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(UiText(texts::kOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);

    layout->addWidget(new QLabel(UiText(texts::kFlashpodStatus), this), 2, 1, 1, 2);
    auto* status = new QPlainTextEdit(this);
    status->setObjectName(QStringLiteral("mediaStatus"));
    status->setReadOnly(true);
    status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The media model ends its lines in CR LF.
    status->setPlainText(QString(mediaStatusText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    layout->addWidget(status, 3, 1, 1, 2);
}

void ShowAboutBox(QWidget* parent, const QString& mediaStatusText) {
    // exec runs a local event loop and returns only when the dialog closes. The child widgets are
    // parented to the dialog and go with it when it leaves scope.
    CAboutDialog box(mediaStatusText, parent);
    box.exec();
}

}  // namespace tw::app
