#include "platform/Messages.h"

#include <cstdio>

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

Messages& Fallback() {
    static StderrMessages fallback;
    return fallback;
}

Messages* current = nullptr;

void PrintLine(std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(texts::kTitle.size()), texts::kTitle.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

Messages& CurrentMessages() { return current ? *current : Fallback(); }

ScopedMessages::ScopedMessages(Messages& sink) : previous_(current) { current = &sink; }
ScopedMessages::~ScopedMessages() { current = previous_; }

void StderrMessages::Show(int textId) { PrintLine(Text(textId)); }
void StderrMessages::ShowText(std::string_view text) { PrintLine(text); }
bool StderrMessages::AskOkCancel(int textId) {
    PrintLine(Text(textId));
    return false;
}
bool StderrMessages::AskYesNo(int textId) {
    PrintLine(Text(textId));
    return false;
}
void StderrMessages::ShowSystemError(int code) { PrintLine(SystemErrorText(code)); }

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

bool RecordingMessages::ProgressShown() const {
    bool shown = false;
    for (const auto& e : entries) {
        if (e.kind == Kind::ProgressShown) shown = true;
        if (e.kind == Kind::ProgressHidden) shown = false;
    }
    return shown;
}

std::vector<int> RecordingMessages::Ids() const {
    std::vector<int> ids;
    for (const auto& e : entries)
        if (e.kind == Kind::Text || e.kind == Kind::OkCancel || e.kind == Kind::YesNo) ids.push_back(e.id);
    return ids;
}

std::vector<std::string> RecordingMessages::Texts() const {
    std::vector<std::string> all;
    for (const auto& e : entries)
        if (e.kind != Kind::ProgressShown && e.kind != Kind::ProgressHidden) all.push_back(e.text);
    return all;
}

bool RecordingMessages::NextAnswer() {
    if (answers.empty()) return defaultAnswer;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace tw
