#pragma once
// The message interface on a terminal: every message goes to standard error with its exact text.
// Questions take the answer given on the command line; without one, a terminal is asked, and
// without a terminal the answer is Cancel or No.

#include <optional>

#include "platform/Messages.h"

namespace tw::cli {

class TerminalMessages : public Messages {
public:
    void Show(int textId) override;
    void ShowText(std::string_view text) override;
    bool AskOkCancel(int textId) override;
    bool AskYesNo(int textId) override;
    void ShowSystemError(int code) override;
    void ShowProgress() override;
    void HideProgress() override;

    std::optional<bool> okCancelAnswer;  // --yes
    std::optional<bool> yesNoAnswer;     // --eject
    int shown = 0;                       // messages written so far

private:
    bool Ask(int textId, const char* choices, char yes, std::optional<bool> given);
};

}  // namespace tw::cli
