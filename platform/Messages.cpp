/*
 * Two Messages implementations and a dispatcher. SilentMessages hands out one shared instance that
 * does nothing and declines every question. ShowNotices forwards each notice to the matching call
 * of any Messages. RecordingMessages logs each call as an entry with its kind, id and resolved
 * text. It answers questions from a queue of preset answers, then from a default, so the whole
 * exchange can be inspected afterwards.
 */
#include "platform/Messages.h"

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

// Holds no state: every caller may share it, on any thread.
class Silent : public Messages {
public:
    void Show(int) override {}
    void ShowText(std::string_view) override {}
    // Questions return false, the same as cancel or no.
    bool AskOkCancel(int) override { return false; }
    bool AskYesNo(int) override { return false; }
    void ShowSystemError(int) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
};

}  // namespace

Messages& SilentMessages() {
    static Silent silent;
    return silent;
}

void ShowNotices(const std::vector<Notice>& notices, Messages& messages) {
    for (const Notice& notice : notices) {
        switch (notice.kind) {
            case Notice::Kind::Text:
                messages.Show(notice.id);
                break;
            case Notice::Kind::PlainText:
                messages.ShowText(notice.text);
                break;
            case Notice::Kind::SystemError:
                messages.ShowSystemError(notice.id);
                break;
        }
    }
}

// The text is looked up when the entry is recorded, so each entry keeps the words and not just the
// id.
void RecordingMessages::Show(int textId) { entries.push_back({Kind::Text, textId, std::string(Text(textId))}); }
void RecordingMessages::ShowText(std::string_view text) { entries.push_back({Kind::PlainText, 0, std::string(text)}); }
bool RecordingMessages::AskOkCancel(int textId) {
    entries.push_back({Kind::OkCancel, textId, std::string(Text(textId))});
    return NextAnswer();
}
bool RecordingMessages::AskYesNo(int textId) {
    entries.push_back({Kind::YesNo, textId, std::string(Text(textId))});
    return NextAnswer();
}
void RecordingMessages::ShowSystemError(int code) {
    entries.push_back({Kind::SystemError, code, SystemErrorText(code)});
}

void RecordingMessages::ShowProgress() { entries.push_back({Kind::ProgressShown, 0, std::string(texts::kNowCustomizing)}); }
void RecordingMessages::HideProgress() { entries.push_back({Kind::ProgressHidden, 0, {}}); }

// Replays show and hide entries in order and the last one wins: show, hide, show reports true.
bool RecordingMessages::ProgressShown() const {
    bool shown = false;
    for (const auto& e : entries) {
        if (e.kind == Kind::ProgressShown) shown = true;
        if (e.kind == Kind::ProgressHidden) shown = false;
    }
    return shown;
}

// Only the ids of texts and questions: plain-text and system-error entries are left out, since
// their id is 0 or an error code.
std::vector<int> RecordingMessages::Ids() const {
    std::vector<int> ids;
    for (const auto& e : entries)
        if (e.kind == Kind::Text || e.kind == Kind::OkCancel || e.kind == Kind::YesNo) ids.push_back(e.id);
    return ids;
}

// Every entry except progress changes, in call order.
std::vector<std::string> RecordingMessages::Texts() const {
    std::vector<std::string> all;
    for (const auto& e : entries)
        if (e.kind != Kind::ProgressShown && e.kind != Kind::ProgressHidden) all.push_back(e.text);
    return all;
}

// Takes answers from the front; once the queue is empty, each question gets defaultAnswer.
bool RecordingMessages::NextAnswer() {
    if (answers.empty()) return defaultAnswer;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace tw
