// The program's start-up as far as the instance guard goes, for tests that start copies as real
// processes. Takes the guard for the scope folder given as its argument (none: the user's own) and
// writes what the guard decided as one line on standard output: "run", "notice" or "silent". A
// copy that ends silently ends at once; a running copy, or one showing its notice, holds its
// markers until its standard input closes, as the program would until it quits or the notice is
// closed.

#include <cstdio>
#include <filesystem>

#include "platform/InstanceGuard.h"

namespace {

const char* Word(tw::StartDecision decision) {
    switch (decision) {
        case tw::StartDecision::Run: return "run";
        case tw::StartDecision::ShowAlreadyRunning: return "notice";
        case tw::StartDecision::EndSilently: return "silent";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path scope = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path();
    const tw::InstanceGuard guard = tw::InstanceGuard::Take(scope);
    std::printf("%s\n", Word(guard.decision()));
    std::fflush(stdout);
    if (guard.decision() == tw::StartDecision::EndSilently) return 0;
    while (std::getchar() != EOF) {
    }
    return 0;
}
