#pragma once
// The folder a seed program writes into: its only argument, created when missing.

#include <cstdio>
#include <filesystem>
#include <optional>

namespace tw::fuzz {

// Nothing, after a usage line on standard error, when the program was not given one folder.
inline std::optional<std::filesystem::path> SeedFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return std::nullopt;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace tw::fuzz
