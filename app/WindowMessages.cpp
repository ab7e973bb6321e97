/*
 * Carries out the Messages interface as modal QMessageBox dialogs over the owner, each titled with
 * the program's title text, with the answers turned into booleans. The progress calls go to the
 * callbacks that SetProgressHandlers stores, and they do nothing until those are set.
 */
#include "app/WindowMessages.h"

#include <QMessageBox>

#include "app/HelpWindow.h"
#include "app/UiText.h"
#include "platform/SystemError.h"

namespace tw::app {
namespace {

// Every box goes through here; exec returns the standard button that closed it. When the owner
// widget is gone, the QPointer is null and the box has no parent.
QMessageBox::StandardButton Box(QWidget* owner, QMessageBox::Icon icon, std::string_view text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, UiText(texts::kTitle), UiText(text), buttons, owner);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void WindowMessages::SetProgressHandlers(std::function<void()> show, std::function<void()> hide) {
    showProgress_ = std::move(show);
    hideProgress_ = std::move(hide);
}

void WindowMessages::Show(int textId) {
    // This message tells the user to click Help: its box has the button, which opens the help there.
    if (textId == kTextIncompatibleFormat) {
        if (Box(owner_, QMessageBox::Warning, Text(textId), QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok) ==
            QMessageBox::Help)
            ShowHelpForMessage(owner_, textId);
        return;
    }
    // Every other message is a warning with only Ok.
    ShowText(Text(textId));
}

void WindowMessages::ShowText(std::string_view text) {
    Box(owner_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool WindowMessages::AskOkCancel(int textId) {
    // Ok is the default button, so Enter confirms; any other way of closing the box gives false.
    return Box(owner_, QMessageBox::Question, Text(textId), QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

bool WindowMessages::AskYesNo(int textId) { return AskYesNoText(Text(textId)); }

bool WindowMessages::AskYesNoText(std::string_view text) {
    // True only for Yes, which is also the default button.
    return Box(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

// The code becomes its text through SystemErrorText and is shown as a plain warning.
void WindowMessages::ShowSystemError(int code) { ShowText(SystemErrorText(code)); }

void WindowMessages::ShowProgress() {
    // With no handler set, the request is ignored.
    if (showProgress_) showProgress_();
}

void WindowMessages::HideProgress() {
    if (hideProgress_) hideProgress_();
}

}  // namespace tw::app
