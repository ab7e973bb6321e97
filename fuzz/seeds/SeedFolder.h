#pragma once
// The folder a seed program writes into: its only argument, created when missing.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tw::fuzz {

// Ends the program with 2, after a usage line on standard error, when it was not given one folder.
inline std::filesystem::path SeedFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        std::exit(2);
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace tw::fuzz
