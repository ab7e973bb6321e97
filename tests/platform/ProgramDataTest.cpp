/*
 * Checks that the executable's folder exists and ends in a separator, and that
 * SetProgramDataFolder overrides ProgramDataFolder until an empty path clears the override.
 */
#include "platform/ProgramData.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

TEST(ProgramData, ExecutableFolderOrOverride) {
    fs::path executable = ExecutableFolder();
    ASSERT_FALSE(executable.empty());
    EXPECT_TRUE(fs::exists(executable));
    EXPECT_FALSE(executable.has_filename());

    test::TempDir dir;
    SetProgramDataFolder(dir.path());
    // Appending "" adds a trailing separator, so the override comes back as a folder path ending
    // in one.
    EXPECT_EQ(ProgramDataFolder(), dir.path() / "");
    SetProgramDataFolder({});
    EXPECT_NE(ProgramDataFolder(), dir.path() / "");
}

}  // namespace
}  // namespace tw
