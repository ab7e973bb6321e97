#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/FileStart.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(ReadFileStart, ReadsOnlyRegularFilesAndLinksWhenAllowed) {
    TempDir dir;
    WriteFile(dir / "ten", "0123456789");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "ten", dir / "link");
    fs::create_symlink(dir / "none", dir / "dangling");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    struct Case {
        const char* what;
        fs::path path;
        std::size_t size;
        Links links;
        std::optional<std::string> expected;
    } cases[] = {
        {"the start of a longer file", dir / "ten", 4, Links::Refuse, "0123"},
        {"a shorter file whole", dir / "ten", 712, Links::Refuse, "0123456789"},
        {"nothing asked", dir / "ten", 0, Links::Refuse, ""},
        {"a link followed", dir / "link", 712, Links::Follow, "0123456789"},
        {"a link refused", dir / "link", 712, Links::Refuse, std::nullopt},
        {"a dangling link", dir / "dangling", 712, Links::Follow, std::nullopt},
        {"a missing file", dir / "none", 712, Links::Follow, std::nullopt},
        {"a folder", dir / "folder", 712, Links::Follow, std::nullopt},
        // Opening a pipe without a writer would wait for ever if it were opened like a file.
        {"a pipe", dir / "pipe", 712, Links::Follow, std::nullopt},
        {"an empty path", fs::path(), 712, Links::Follow, std::nullopt},
        // What the caller listed as a regular file is opened without a look first; whatever took
        // its place meanwhile is refused all the same, a pipe without waiting.
        {"a listed file", dir / "ten", 712, Links::Listed, "0123456789"},
        {"a link where a file was listed", dir / "link", 712, Links::Listed, std::nullopt},
        {"a folder where a file was listed", dir / "folder", 712, Links::Listed, std::nullopt},
        {"a pipe where a file was listed", dir / "pipe", 712, Links::Listed, std::nullopt},
        {"nothing where a file was listed", dir / "none", 712, Links::Listed, std::nullopt},
        {"an empty path listed", fs::path(), 712, Links::Listed, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadFileStart(c.path, c.size, c.links), c.expected) << c.what;
}

}  // namespace
}  // namespace tw
