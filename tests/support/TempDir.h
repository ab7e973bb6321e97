#pragma once
// A scratch folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The names in `folder` in name order without regard to case, as the folder spells them.
std::vector<std::string> NamesIn(const fs::path& folder);
// Every file below `root` (relative path with '/' -> content), for checking that a tree did not
// change; with `withFolders`, every folder too (its path with a trailing '/' -> "").
std::map<std::string, std::string> SnapshotTree(const fs::path& root, bool withFolders = false);
// Sets or clears the owner's write permission (the read-only attribute).
void SetReadOnly(const fs::path& path, bool readOnly);

// Why symbolic links cannot be made here, or nothing when they can. Wine makes none (nor a
// junction), and Windows only with the right to.
std::optional<std::string> WhyNoLinks();

// Skips the current test when links cannot be made, with the reason. The code a link would reach
// is covered by tests without links too (LinkStatusTest).
#define TW_REQUIRE_LINKS()                                                                    \
    do {                                                                                      \
        if (auto why = ::tw::test::WhyNoLinks())                                              \
            GTEST_SKIP() << "symbolic links cannot be made here (Wine makes none): " << *why; \
    } while (0)

}  // namespace tw::test
