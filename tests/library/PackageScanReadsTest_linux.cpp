// How often the scan opens each package file, counted by the kernel (inotify) on real folders.

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "library/PackageScan.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;

// Counts the opens of the files directly in each watched folder while the watcher lives.
class OpenCounter {
public:
    explicit OpenCounter(const std::vector<fs::path>& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes are watched too: the kernel merges an event into an identical one just before it,
        // so two opens in a row would count once.
        for (const auto& folder : folders)
            folders_[inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE)] = folder;
    }
    ~OpenCounter() { close(fd_); }
    bool Ready() const { return fd_ >= 0 && !folders_.contains(-1); }

    // Opens of each file since the watch began (folders opened for listing are left out).
    std::map<fs::path, int> Opens() {
        std::map<fs::path, int> opens;
        alignas(inotify_event) char buffer[16 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && (event->mask & IN_OPEN) && !(event->mask & IN_ISDIR))
                    ++opens[folders_[event->wd] / event->name];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int fd_;
    std::map<int, fs::path> folders_;
};

TEST(PackageScanReads, EachPackageFileIsOpenedOnce) {
    TempDir dir;
    auto package = PackageBuilder().RegionWord(3).CustomVersion(2).TypeKeyword("DANCE").Member(1, "A\\B.DAT", "data");
    package.WriteTo(dir / "A/a.ADD");
    package.WriteTo(dir / "A/b.ADD");
    package.WriteTo(dir / "B/c.ADD");
    package.WriteTo(dir / "top.ADD");
    PackageBuilder().RegionWord(2).WriteTo(dir / "B/japan.ADD");  // read, then left out

    OpenCounter counter({dir.path(), dir / "A", dir / "B"});
    ASSERT_TRUE(counter.Ready());
    EXPECT_EQ(ScanPackageFolder(dir.path(), 3, 3, {}).size(), 4u);
    EXPECT_EQ(counter.Opens(), (std::map<fs::path, int>{{dir / "A/a.ADD", 1},
                                                        {dir / "A/b.ADD", 1},
                                                        {dir / "B/c.ADD", 1},
                                                        {dir / "B/japan.ADD", 1},
                                                        {dir / "top.ADD", 1}}));
}

}  // namespace
}  // namespace tw
