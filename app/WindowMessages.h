#pragma once
// The message interface of the window: every message is a modal box captioned "Tailwright 2" over
// the main window. The progress window of a write is shown and hidden through the two callbacks
// the window sets.

#include <functional>

#include <QPointer>
#include <QWidget>

#include "platform/Messages.h"

namespace tw::app {

class WindowMessages : public Messages {
public:
    explicit WindowMessages(QWidget* owner = nullptr) : owner_(owner) {}

    void SetOwner(QWidget* owner) { owner_ = owner; }
    void SetProgressHandlers(std::function<void()> show, std::function<void()> hide);

    void Show(int textId) override;
    void ShowText(std::string_view text) override;
    bool AskOkCancel(int textId) override;
    bool AskYesNo(int textId) override;
    // A text without a number, with Yes and No; true for Yes.
    bool AskYesNoText(std::string_view text);
    void ShowSystemError(int code) override;
    void ShowProgress() override;
    void HideProgress() override;

private:
    QPointer<QWidget> owner_;
    std::function<void()> showProgress_;
    std::function<void()> hideProgress_;
};

}  // namespace tw::app
