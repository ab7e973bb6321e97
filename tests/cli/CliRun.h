#pragma once
// Runs the tailwright-cli the build made beside the test programs.

#include <string>
#include <vector>

namespace tw::test {

struct CliRun {
    int status = -1;
    std::string output;  // standard output and standard error
    std::string errors;  // standard error alone
};

CliRun RunCli(const std::vector<std::string>& words);

}  // namespace tw::test
