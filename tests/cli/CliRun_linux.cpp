/*
 * Starts tailwright-cli as a child process with posix_spawn. Standard input comes from /dev/null,
 * and standard output and error each go to a file in the object's own temporary folder. Finish
 * reaps the child and reads both files into a CliRun. FinishWithin first polls for the child's end
 * and kills it once its time is up, then leaves the reaping to Finish. A CliProcess whose child
 * was never reaped kills it when the object goes.
 */
#include "CliRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "ShippedData.h"

// The process's own environment, which EnvironmentWith copies at spawn time, so that variables set
// by PrivateSettings reach the child.
extern char** environ;

namespace tw::test {
namespace {

// The test's environment with `changes` set over it, as "NAME=value" words.
std::vector<std::string> EnvironmentWith(const CliEnvironment& changes) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view word(*entry);
        // An entry is dropped when it starts with a changed name directly followed by '='. With
        // changes {"HOME", "/t"}, "HOME=/x" is dropped but "HOMEDIR=/y" is kept, because the
        // character after "HOME" is 'D'. The size check keeps word[name.size()] in range.
        bool replaced = false;
        for (const auto& [name, value] : changes)
            replaced = replaced || (word.size() > name.size() && word.substr(0, name.size()) == name &&
                                    word[name.size()] == '=');
        if (!replaced) words.emplace_back(word);
    }
    for (const auto& [name, value] : changes) words.push_back(name + "=" + value);
    return words;
}

// The pointers point into the strings of `words`, so `words` must outlive them and stay unchanged.
// The list ends with the null that posix_spawn needs for argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& words, const CliEnvironment& environment,
                       const std::filesystem::path& program) {
    // argv[0] is a full path; posix_spawn, unlike posix_spawnp, runs it without searching PATH.
    std::vector<std::string> arguments{(program.empty() ? ProgramFolder() / "tailwright-cli" : program).string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<std::string> variables = EnvironmentWith(environment);
    std::vector<char*> argv = Pointers(arguments), envp = Pointers(variables);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // A run that reads standard input gets end-of-file at once. Output and errors go to separate
    // files so that Finish can give errors alone as well as both together.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir_ / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (dir_ / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When the spawn fails, pid_ stays -1: Finish then returns status -1 with no output, and the
    // destructor kills nothing.
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
}

CliProcess::~CliProcess() {
    // Kills and reaps a child that was never finished, so no process outlives the test or is left
    // unreaped.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

CliRun CliProcess::Finish() {
    CliRun run;
    if (pid_ <= 0) return run;
    int status = 0;
    // The wait is repeated only when a signal interrupts it.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // The child is reaped, so the destructor must not signal this pid again; the system may
    // already have given it to another process.
    pid_ = -1;
    // A child ended by a signal keeps status -1 and has the signal's number. For example, the
    // SIGKILL from FinishWithin gives status -1 and signal 9.
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.errors = ReadFile(dir_ / "errors");
    // All of standard output comes first, then all of standard error, not in the order they were
    // written.
    run.output = ReadFile(dir_ / "output") + run.errors;
    return run;
}

CliRun CliProcess::FinishWithin(int seconds) {
    bool hung = false;
    // Looked at every 50 ms: the limit only tells a run that hangs from one that ends.
    for (int looks = 0; pid_ > 0; ++looks) {
        siginfo_t info{};
        // WNOWAIT: the ended process stays for Finish to collect.
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
            break;
        // The limit is counted in 50 ms looks: kHangSeconds of 120 allows 2400 looks before the
        // kill.
        if (looks >= seconds * 20) {
            kill(pid_, SIGKILL);
            hung = true;
            break;
        }
        poll(nullptr, 0, 50);
    }
    // Finish also reaps a killed child, so a hung run reports signal SIGKILL, status -1 and hung.
    CliRun run = Finish();
    run.hung = hung;
    return run;
}

PrivateSettings::PrivateSettings(const std::filesystem::path& folder) {
    // The value 1 overwrites any value the test process had. Every CliProcess started afterwards
    // inherits these values, because EnvironmentWith copies environ at spawn.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (folder / "xdg").c_str(), 1);
}

PrivateSettings::~PrivateSettings() {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

CliRun RunCli(const std::vector<std::string>& words, const CliEnvironment& environment) {
    // The temporary CliProcess has already been reaped by Finish when it goes, so its destructor
    // kills nothing; its output files go with its folder.
    return CliProcess(words, environment).Finish();
}

CliRun RunCliGuarded(const std::vector<std::string>& words, const CliEnvironment& environment) {
    return CliProcess(words, environment).FinishWithin(kHangSeconds);
}

}  // namespace tw::test
