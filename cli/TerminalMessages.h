#pragma once
// The message interface on a terminal: every message goes to standard error with its exact text.
// Questions take the answer given on the command line; without one, a terminal is asked, and
// without a terminal the answer is Cancel or No. The progress of a job is one line that keeps
// being rewritten, on a terminal only.

#include <optional>

#include "platform/Messages.h"
#include "platform/Progress.h"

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
    // Rewrites the progress line with the phase and how much of it is done.
    void ShowJobProgress(const ProgressSnapshot& state);

    std::optional<bool> okCancelAnswer;  // --yes
    std::optional<bool> yesNoAnswer;     // --eject

private:
    bool Ask(int textId, const char* choices, char yes, std::optional<bool> given);
    // Ends the progress line before a message is written below it.
    void EndProgressLine();

    bool progressLine_ = false;
};

}  // namespace tw::cli
