/*
 * Puts the Messages interface on standard error, one flushed line per message. A progress line
 * drawn by ShowJobProgress stays open with no newline until the next message clears it, so text
 * never lands after half a line. Questions show their text, then take the answer given on the
 * command line, else a terminal reply, else false.
 */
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

void TerminalMessages::EndProgressLine() {
    if (!progressLine_) return;
    // The carriage return goes back to column 0 and ESC[K erases to the end of the line, so the
    // next text starts on an empty line.
    std::cerr << "\r\033[K";
    std::cerr.flush();
    progressLine_ = false;
}

void TerminalMessages::Show(int textId) {
    EndProgressLine();
    Line(Text(textId));
}

void TerminalMessages::ShowText(std::string_view text) {
    EndProgressLine();
    Line(text);
}

void TerminalMessages::ShowSystemError(int code) {
    EndProgressLine();
    Line(SystemErrorText(code));
}

// Unlike the other messages, this one does not clear an open progress line first.
void TerminalMessages::ShowProgress() { Line(texts::kNowCustomizing); }
void TerminalMessages::HideProgress() { EndProgressLine(); }

void TerminalMessages::ShowJobProgress(const ProgressSnapshot& state) {
    // Nothing but the messages when standard error is a file or a pipe.
    if (!isatty(STDERR_FILENO)) return;
    // A total of 0 counts as finished (100). Otherwise integer division rounds down: 3 done of 8
    // gives 300 / 8 = 37.
    const unsigned percent = state.total == 0 ? 100 : static_cast<unsigned>(state.done * 100 / state.total);
    char line[96];
    // The leading carriage return and the missing newline make each call overwrite the last. The
    // 96-byte buffer cuts off anything longer.
    std::snprintf(line, sizeof line, "\r%-10s %3u%%  %llu / %llu", std::string(PhaseName(state.phase)).c_str(), percent,
                  static_cast<unsigned long long>(state.done), static_cast<unsigned long long>(state.total));
    std::cerr << line << "\033[K";
    std::cerr.flush();
    progressLine_ = true;
}

bool TerminalMessages::Ask(int textId, const char* choices, char yes, std::optional<bool> given) {
    EndProgressLine();
    Line(Text(textId));
    // The question is printed even when the answer was given, so the output still shows what was
    // answered.
    if (given) return *given;
    if (!isatty(STDIN_FILENO)) return false;
    std::cerr << choices << ' ';
    std::cerr.flush();
    std::string answer;
    // End of input or an empty reply counts as no. Only the first character is compared, ignoring
    // case, so "Yes", "y" and "yep" all match 'y', and "OK" matches 'o'.
    if (!std::getline(std::cin, answer) || answer.empty()) return false;
    return std::tolower(static_cast<unsigned char>(answer[0])) == yes;
}

bool TerminalMessages::AskOkCancel(int textId) { return Ask(textId, "[ok/cancel]", 'o', okCancelAnswer); }

bool TerminalMessages::AskYesNo(int textId) { return Ask(textId, "[yes/no]", 'y', yesNoAnswer); }

}  // namespace tw::cli
