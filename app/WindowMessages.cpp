#include "app/WindowMessages.h"

#include <QMessageBox>
#include <QString>

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw::app {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButton Box(QWidget* owner, QMessageBox::Icon icon, std::string_view text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, FromUtf8(texts::kTitle), FromUtf8(text), buttons, owner);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void WindowMessages::SetProgressHandlers(std::function<void()> show, std::function<void()> hide) {
    showProgress_ = std::move(show);
    hideProgress_ = std::move(hide);
}

void WindowMessages::Show(int textId) { ShowText(Text(textId)); }

void WindowMessages::ShowText(std::string_view text) {
    Box(owner_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool WindowMessages::AskOkCancel(int textId) {
    return Box(owner_, QMessageBox::Question, Text(textId), QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

bool WindowMessages::AskYesNo(int textId) { return AskYesNoText(Text(textId)); }

bool WindowMessages::AskYesNoText(std::string_view text) {
    return Box(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void WindowMessages::ShowSystemError(int code) { ShowText(SystemErrorText(code)); }

void WindowMessages::ShowProgress() {
    if (showProgress_) showProgress_();
}

void WindowMessages::HideProgress() {
    if (hideProgress_) hideProgress_();
}

}  // namespace tw::app
