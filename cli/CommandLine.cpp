#include "cli/CommandLine.h"

#include <iostream>

namespace tw::cli {

int ShowUsage(std::string_view usage) {
    std::cerr << "usage: tailwright-cli " << usage << '\n';
    return kExitUsage;
}

int UsageError(std::string_view message) {
    std::cerr << "tailwright-cli: " << message << '\n';
    return kExitUsage;
}

GlobalOptions& Options() {
    static GlobalOptions options;
    return options;
}

}  // namespace tw::cli
