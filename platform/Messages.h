#pragma once
// How the program talks to people. The model never opens a window: every message box goes
// through a `Messages` sink that the caller hands in. The window, the terminal and the tests each
// have their own. Work that runs off the window's thread reports into a `NoticeList` and hands it
// back as a value; the window's thread then shows it. Questions are asked on the window's thread
// only.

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

// Says nothing and answers every question with Cancel or No: for reading files whose failures
// nobody is waiting to hear about.
Messages& SilentMessages();

// One message to show: what the user is to read, kept until the window's thread shows it.
struct Notice {
    enum class Kind { Text, PlainText, SystemError };
    Kind kind = Kind::Text;
    int id = 0;        // text number or system error code; 0 for a plain text
    std::string text;  // the plain text
    bool operator==(const Notice&) const = default;
};

// Keeps what work running off the window's thread has to say, in order, for the window's thread
// to show afterwards. Such work asks nothing: a question is answered with Cancel or No. The
// progress window is the caller's business and is not recorded.
class NoticeList : public Messages {
public:
    void Show(int textId) override { notices_.push_back({Notice::Kind::Text, textId, {}}); }
    void ShowText(std::string_view text) override { notices_.push_back({Notice::Kind::PlainText, 0, std::string(text)}); }
    bool AskOkCancel(int) override { return false; }
    bool AskYesNo(int) override { return false; }
    void ShowSystemError(int code) override { notices_.push_back({Notice::Kind::SystemError, code, {}}); }
    void ShowProgress() override {}
    void HideProgress() override {}

    const std::vector<Notice>& notices() const { return notices_; }
    bool empty() const { return notices_.empty(); }

private:
    std::vector<Notice> notices_;
};

// Shows `notices` in order through `messages`.
void ShowNotices(const std::vector<Notice>& notices, Messages& messages);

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
