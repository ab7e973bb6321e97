#pragma once
// Runs the tailwright-cli the build made beside the test programs.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace tw::test {

struct CliRun {
    int status = -1;     // the exit status; -1 when it ended by a signal or could not start
    int signal = 0;      // the signal that ended it
    std::string output;  // standard output and standard error
    std::string errors;  // standard error alone
    bool hung = false;   // killed by the watchdog of FinishWithin: it never came to an end
};

// The watchdog's limit for runs that would hang when the fault is back: far beyond any run that
// ends, so that it decides nothing but "hung".
inline constexpr int kHangSeconds = 120;

// Variables a run gets on top of the test's own environment: name and value.
using CliEnvironment = std::vector<std::pair<std::string, std::string>>;

// A tailwright-cli started in the background with standard input from /dev/null, so that tests
// can run two at once. One that is never finished is killed when the object goes.
class CliProcess {
public:
    // `program`: another copy of tailwright-cli to run.
    explicit CliProcess(const std::vector<std::string>& words, const CliEnvironment& environment = {},
                        const std::filesystem::path& program = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Waits for its end.
    CliRun Finish();
    // Waits for its end, but kills it (and says it hung) when it has not ended after `seconds`.
    CliRun FinishWithin(int seconds);

private:
    TempDir dir_;
    pid_t pid_ = -1;
};

// The settings of the runs started while it lives stay in `folder` (XDG_CONFIG_HOME and
// XDG_CONFIG_DIRS below it), never the user's or the machine's.
class PrivateSettings {
public:
    explicit PrivateSettings(const std::filesystem::path& folder);
    ~PrivateSettings();
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;
};

CliRun RunCli(const std::vector<std::string>& words, const CliEnvironment& environment = {});
// RunCli with the watchdog: for runs that hang when the fault they test is back.
CliRun RunCliGuarded(const std::vector<std::string>& words, const CliEnvironment& environment = {});

}  // namespace tw::test
