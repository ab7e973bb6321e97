#include "support/CaptureStdout.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tw::test {

CaptureStdout::CaptureStdout() {
    std::fflush(stdout);
    char name[] = "/tmp/tw-stdout-XXXXXX";
    file_ = mkstemp(name);
    unlink(name);
    saved_ = dup(STDOUT_FILENO);
    dup2(file_, STDOUT_FILENO);
}

CaptureStdout::~CaptureStdout() { Take(); }

std::string CaptureStdout::Take() {
    if (saved_ < 0) return {};
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    lseek(file_, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(file_);
    file_ = -1;
    return text;
}

}  // namespace tw::test
