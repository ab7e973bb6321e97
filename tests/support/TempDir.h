#pragma once
// A scratch folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/ScratchFolder.h"

namespace tw::test {

namespace fs = std::filesystem;

// A platform ScratchFolder under the name the tests know. A test cannot go on without its folder:
// when none can be made, the constructor throws and the test fails.
class TempDir : public ScratchFolder {
public:
    TempDir();

    fs::path operator/(std::string_view relative) const { return path() / relative; }
};

// Writes `content` to `path`, creating its folders.
void WriteFile(const fs::path& path, std::string_view content);
// The whole file, or an empty string when it cannot be read.
std::string ReadFile(const fs::path& path);
// Every file below `root` (relative path with '/' -> content), for checking that a tree did not
// change; with `withFolders`, every folder too (its path with a trailing '/' -> "").
std::map<std::string, std::string> SnapshotTree(const fs::path& root, bool withFolders = false);
// Sets or clears the owner's write permission (the read-only attribute).
void SetReadOnly(const fs::path& path, bool readOnly);

}  // namespace tw::test
