#pragma once
// What the fuzz harnesses share: their scratch folder, file bytes in and out, a picture of a
// folder tree, and a check that stops the fuzzer with a message.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ScratchFolder.h"

namespace tw::fuzz {

namespace fs = std::filesystem;

inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The folder where the harnesses make their scratch folders: a memory file system where there is
// one this process can write (every input writes and reads files; /dev/shm more than doubles the
// speed of the harnesses that do), else the temporary folder.
inline constexpr const char* kMemoryFolder = "/dev/shm";

// The scratch folder of this harness process: made on the first call, below kMemoryFolder when
// that works, else in the temporary folder, and removed with everything in it when the process
// exits. A harness calls it with one prefix only.
inline const fs::path& HarnessScratch(std::string_view prefix) {
    static std::optional<ScratchFolder> folder;
    if (!folder) {
        std::error_code error;
        if (fs::is_directory(kMemoryFolder, error)) folder.emplace(prefix, kMemoryFolder);
        if (!folder || folder->path().empty()) folder.emplace(prefix);
        Check(!folder->path().empty(), "a scratch folder can be made");
    }
    return folder->path();
}

// Removes everything inside `folder`, which stays.
inline void EmptyFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteBytes(const fs::path& path, const uint8_t* data, size_t size) { WriteBytes(path, AsText(data, size)); }

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every entry below `root`, links not followed: relative path ('/'-separated) -> the file's bytes;
// a folder as its path with a trailing '/' -> "", a link as its path -> "link to " and its target.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string key = fs::relative(entry.path(), root).generic_string();
        if (entry.is_symlink())
            tree[key] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[key + "/"] = "";
        else
            tree[key] = ReadBytes(entry.path());
    }
    return tree;
}

}  // namespace tw::fuzz
