// Reading files through plain system reads: only regular files are opened, a read that fails comes
// back as the system's code, and a pipe put where a file is expected is never waited on.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>

#include "platform/FileHelpers.h"
#include "platform/RegularFile.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// A FIFO that tells whether anything opened it for reading. A writer waits in its open until a
// reader comes; Release opens a reader of its own after the code under test is done, so the writer
// learns which came first without any clock.
class WatchedFifo {
public:
    explicit WatchedFifo(const fs::path& path) : path_(path) {
        made_ = mkfifo(path.c_str(), 0600) == 0;
        if (made_) writer_ = std::thread([this] {
            int fd = open(path_.c_str(), O_WRONLY);
            openedByOther_ = !released_.load();
            if (fd >= 0) close(fd);
        });
    }
    ~WatchedFifo() { Release(); }
    bool made() const { return made_; }
    // True when something other than Release opened the FIFO for reading.
    bool Release() {
        if (writer_.joinable()) {
            released_ = true;
            int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            writer_.join();
            if (fd >= 0) close(fd);
        }
        return openedByOther_;
    }

private:
    fs::path path_;
    bool made_ = false;
    std::atomic<bool> released_{false};
    std::atomic<bool> openedByOther_{false};
    std::thread writer_;
};

TEST(RegularFile, ReadsRegularFilesAndReportsWhyNot) {
    TempDir dir;
    WriteFile(dir / "ten", "0123456789");
    WriteFile(dir / "empty", "");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "ten", dir / "link");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    struct Case {
        const char* what;
        fs::path path;
        std::uint64_t maxBytes;
        std::optional<std::string> content;
        int error;
    } cases[] = {
        {"a regular file", dir / "ten", 100, "0123456789", 0},
        {"one that just fits", dir / "ten", 10, "0123456789", 0},
        {"one byte too many", dir / "ten", 9, std::nullopt, kFileTooLarge},
        {"an empty file", dir / "empty", 100, "", 0},
        {"a link to a regular file", dir / "link", 100, "0123456789", 0},
        {"a missing file", dir / "missing", 100, std::nullopt, ENOENT},
        {"a folder", dir / "folder", 100, std::nullopt, EISDIR},
        {"a FIFO", dir / "pipe", 100, std::nullopt, kNotRegularFile},
        {"an endless device", "/dev/zero", 100, std::nullopt, kNotRegularFile},
        // A regular file whose every read fails: the system's input/output error comes back.
        {"a read that fails", "/proc/self/mem", 100, std::nullopt, EIO},
        // A file whose size the system does not give is read to its end all the same.
        {"a file of unknown size", "/proc/self/comm", 100, std::nullopt, -100},
    };
    for (const auto& c : cases) {
        int error = -100;
        auto content = ReadWholeFile(c.path, c.maxBytes, error);
        if (c.error == -100) {
            ASSERT_TRUE(content) << c.what;
            EXPECT_FALSE(content->empty()) << c.what;
            EXPECT_EQ(error, 0) << c.what;
            continue;
        }
        EXPECT_EQ(content, c.content) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // Without a limit, only the refusal for the size goes.
        if (c.error != kFileTooLarge) {
            EXPECT_EQ(ReadWholeFile(c.path), c.content) << c.what;
        }
    }
}

TEST(RegularFile, FileExistsAndReadsNeverOpenAFifo) {
    TempDir dir;
    {
        WatchedFifo fifo(dir / "asked");
        ASSERT_TRUE(fifo.made());
        EXPECT_FALSE(FileExists(dir / "asked"));
        EXPECT_TRUE(IsWritableOrAbsent(dir / "asked"));
        EXPECT_FALSE(fifo.Release()) << "FileExists opened the FIFO";
    }
    {
        WatchedFifo fifo(dir / "read");
        ASSERT_TRUE(fifo.made());
        int error = 0;
        EXPECT_EQ(ReadWholeFile(dir / "read", 100, error), std::nullopt);
        EXPECT_EQ(error, kNotRegularFile);
        EXPECT_FALSE(fifo.Release()) << "ReadWholeFile opened the FIFO";
    }
}

TEST(RegularFile, ReadsAPartWhereItLies) {
    TempDir dir;
    WriteFile(dir / "ten", "0123456789");
    RegularFile file(dir / "ten");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.Read(3, 4), "3456");
    EXPECT_EQ(file.Read(8, 100), "89");
    EXPECT_EQ(file.Read(20, 4), "");
    EXPECT_EQ(file.ReadToEnd(6, 4), "6789");
    EXPECT_EQ(file.ReadToEnd(6, 3), std::nullopt);
    EXPECT_EQ(file.error(), kFileTooLarge);
}

}  // namespace
}  // namespace tw
