#include "CliRun.h"

#include <sys/wait.h>

#include <cstdio>

#include "ShippedData.h"
#include "support/TempDir.h"

namespace tw::test {
namespace {

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& words) {
    std::string command = ShellQuoted((ProgramFolder() / "tailwright-cli").string());
    for (const std::string& word : words) command += " " + ShellQuoted(word);
    TempDir dir;
    fs::path errors = dir / "errors";
    CliRun run;
    FILE* pipe = popen((command + " 2>" + ShellQuoted(errors.string()) + " < /dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadFile(errors);
    run.output += run.errors;
    return run;
}

}  // namespace tw::test
