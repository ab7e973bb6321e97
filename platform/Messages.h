#pragma once
// How the program talks to people. The model never opens a window: every message box goes
// through the current `Messages` sink. The window, the terminal and the tests each install their
// own; without one, messages go to standard error and every question is answered "no".

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Messages {
public:
    virtual ~Messages() = default;
    // A text of the string table, with an OK button.
    virtual void Show(int textId) = 0;
    // A text that has no number in the string table (for example "Load2 Error"), with an OK button.
    virtual void ShowText(std::string_view text) = 0;
    // A text of the string table with OK and Cancel; true for OK.
    virtual bool AskOkCancel(int textId) = 0;
    // A text of the string table with Yes and No; true for Yes.
    virtual bool AskYesNo(int textId) = 0;
    // The operating system's own text for an error code, with an OK button.
    virtual void ShowSystemError(int code) = 0;
    // The progress window of a write ("Now Customizing........") appears, and goes again.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
};

// The sink every layer reports to.
Messages& CurrentMessages();

// Installs a sink for the lifetime of this object and restores the previous one afterwards.
class ScopedMessages {
public:
    explicit ScopedMessages(Messages& sink);
    ~ScopedMessages();
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

private:
    Messages* previous_;
};

// Writes each message to standard error; answers every question with Cancel or No.
class StderrMessages : public Messages {
public:
    void Show(int textId) override;
    void ShowText(std::string_view text) override;
    bool AskOkCancel(int textId) override;
    bool AskYesNo(int textId) override;
    void ShowSystemError(int code) override;
    void ShowProgress() override {}
    void HideProgress() override {}
};

// Remembers every message in order, for tests and for callers that want to decide later what to
// show. Questions take their answers from `answers` in order, then `defaultAnswer`.
class RecordingMessages : public Messages {
public:
    enum class Kind { Text, PlainText, OkCancel, YesNo, SystemError, ProgressShown, ProgressHidden };
    struct Entry {
        Kind kind;
        int id;            // text number or system error code; 0 for a plain text
        std::string text;  // the text as the user would read it
        bool operator==(const Entry&) const = default;
    };

    void Show(int textId) override;
    void ShowText(std::string_view text) override;
    bool AskOkCancel(int textId) override;
    bool AskYesNo(int textId) override;
    void ShowSystemError(int code) override;
    void ShowProgress() override;
    void HideProgress() override;

    // Whether the progress window is up now.
    bool ProgressShown() const;

    // The numbers of the string-table texts shown or asked, in order.
    std::vector<int> Ids() const;
    // Every text as the user read it (progress entries left out), in order.
    std::vector<std::string> Texts() const;

    std::vector<Entry> entries;
    std::deque<bool> answers;
    bool defaultAnswer = false;

private:
    bool NextAnswer();
};

}  // namespace tw
