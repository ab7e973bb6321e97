// The progress of a job on the terminal: one line rewritten in place on a terminal, cleared before
// a message is written below it; nothing at all when standard error is a file or a pipe.

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "cli/TerminalMessages.h"
#include "platform/Strings.h"

namespace tw::cli {
namespace {

// Runs `write` with standard error on the write end of `fd`, and gives back what reached the read end.
std::string StderrThrough(int writeEnd, int readEnd, const std::function<void()>& write) {
    std::cerr.flush();
    const int saved = dup(STDERR_FILENO);
    dup2(writeEnd, STDERR_FILENO);
    write();
    std::cerr.flush();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(writeEnd);
    std::string got;
    char buffer[512];
    for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(readEnd);
    return got;
}

void Steps(TerminalMessages& messages) {
    messages.ShowJobProgress({Phase::Merging, 25, 100});
    messages.ShowJobProgress({Phase::Copying, 100, 100});
    messages.Show(kTextEjected);
}

TEST(TerminalProgress, OneLineOnATerminalNothingElsewhere) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    TerminalMessages onTerminal;
    // The terminal turns the line break into CR LF; a closed slave ends the reads with an error.
    std::string shown = StderrThrough(slave, master, [&] { Steps(onTerminal); });
    EXPECT_EQ(shown, "\rMerging     25%  25 / 100\033[K\rCopying    100%  100 / 100\033[K\r\033[K" +
                         std::string(Text(kTextEjected)) + "\r\n");

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    TerminalMessages onPipe;
    EXPECT_EQ(StderrThrough(pipeEnds[1], pipeEnds[0], [&] { Steps(onPipe); }), std::string(Text(kTextEjected)) + "\n");
}

}  // namespace
}  // namespace tw::cli
