#include "cli/TerminalMessages.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw::cli {
namespace {
void Line(std::string_view text) {
    std::cerr << text << '\n';
    std::cerr.flush();
}
}  // namespace

void TerminalMessages::Show(int textId) {
    ++shown;
    Line(Text(textId));
}

void TerminalMessages::ShowText(std::string_view text) {
    ++shown;
    Line(text);
}

void TerminalMessages::ShowSystemError(int code) {
    ++shown;
    Line(SystemErrorText(code));
}

void TerminalMessages::ShowProgress() { Line(texts::kNowCustomizing); }
void TerminalMessages::HideProgress() {}

bool TerminalMessages::Ask(int textId, const char* choices, char yes, std::optional<bool> given) {
    ++shown;
    Line(Text(textId));
    if (given) return *given;
    if (!isatty(STDIN_FILENO)) return false;
    std::cerr << choices << ' ';
    std::cerr.flush();
    std::string answer;
    if (!std::getline(std::cin, answer) || answer.empty()) return false;
    return std::tolower(static_cast<unsigned char>(answer[0])) == yes;
}

bool TerminalMessages::AskOkCancel(int textId) { return Ask(textId, "[ok/cancel]", 'o', okCancelAnswer); }

bool TerminalMessages::AskYesNo(int textId) { return Ask(textId, "[yes/no]", 'y', yesNoAnswer); }

}  // namespace tw::cli
