// The files the commands read, through tailwright-cli itself: a read that fails is shown with the
// system's words, a pipe or a device where a file is expected is refused (never waited on; a
// watchdog ends a run that would hang), and only as much of a file is read as is shown.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "ShippedData.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::ProgramFolder;
using test::RunCliGuarded;
using test::TempDir;
using test::TmpfsMount;
using test::WriteFile;

constexpr std::string_view kHeader = "regionWord 3\ncustomVersion 2\ntypeKeyword DANCE\n";

struct Case {
    const char* what;
    std::vector<std::string> words;
    int status;
    std::string errors;
};

void Check(const Case& c) {
    CliRun run = RunCliGuarded(c.words);
    EXPECT_FALSE(run.hung) << c.what;
    EXPECT_EQ(run.signal, 0) << c.what << "\n" << run.errors;
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.errors;
    EXPECT_EQ(run.errors, c.errors) << c.what;
}

class InputFiles : public ::testing::Test {
protected:
    InputFiles() { EXPECT_EQ(mkfifo(Fifo().c_str(), 0600), 0); }
    std::string Fifo() const { return (dir / "pipe").string(); }
    std::string Manifest(const std::string& name, const std::string& member) const {
        WriteFile(dir / name, std::string(kHeader) + member + "\n");
        return (dir / name).string();
    }
    std::string Output() const { return (dir / "OUT.ADD").string(); }
    TempDir dir;
};

TEST_F(InputFiles, AReadThatFailsIsShownWithTheSystemsWords) {
    // /proc/self/mem is a regular file whose reads from its start fail with EIO.
    const std::string manifest = Manifest("mem.manifest", "member copy A.TXT file /proc/self/mem");
    const Case cases[] = {
        {"inspect", {"inspect", "/proc/self/mem"}, 1, "/proc/self/mem: cannot read the file: Input/output error\n"},
        {"pack, the manifest", {"pack", "/proc/self/mem", Output()}, 1,
         "/proc/self/mem: cannot read the manifest: Input/output error\n"},
        {"pack, a source", {"pack", manifest, Output()}, 1,
         manifest + ":4: cannot read /proc/self/mem: Input/output error\n"},
    };
    for (const auto& c : cases) Check(c);
    EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(InputFiles, PipesAndDevicesAreRefusedNotWaitedOn) {
    const std::string manifest = Manifest("pipe.manifest", "member copy A.TXT file pipe");
    const Case cases[] = {
        {"inspect a FIFO", {"inspect", Fifo()}, 1, "tailwright-cli: " + Fifo() + " is not a regular file\n"},
        {"inspect an endless device", {"inspect", "/dev/zero"}, 1, "tailwright-cli: /dev/zero is not a regular file\n"},
        {"pack a FIFO", {"pack", Fifo(), Output()}, 1, "tailwright-cli: " + Fifo() + " is not a regular file\n"},
        {"pack a FIFO named in the manifest", {"pack", manifest, Output()}, 1,
         manifest + ":4: " + Fifo() + " is not a regular file\n"},
    };
    for (const auto& c : cases) Check(c);
}

// Keeps this process and what it starts below `bytes` of data while it lives, so that a run that
// reads a whole large file fails instead of only taking long. The sanitizers reserve their shadow
// memory as data, so under them nothing is limited.
class DataLimit {
public:
    explicit DataLimit(rlim_t bytes) {
#if !defined(__SANITIZE_ADDRESS__)
        getrlimit(RLIMIT_DATA, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_DATA, &limit) == 0;
#else
        (void)bytes;
#endif
    }
    ~DataLimit() {
        if (set_) setrlimit(RLIMIT_DATA, &saved_);
    }

private:
    rlimit saved_{};
    bool set_ = false;
};

TEST_F(InputFiles, InspectReadsOnlyWhatItShows) {
    const fs::path small = dir / "SMALL.ADD";
    test::PackageBuilder().RegionWord(3).CustomVersion(2).TypeKeyword("DANCE").Member(1, "A\\B.TXT", "hello").WriteTo(small);
    CliRun shown = RunCliGuarded({"inspect", small.string()});
    ASSERT_EQ(shown.status, 0) << shown.errors;

    // The same package followed by 2 GiB of nothing (a sparse file): the same header and members,
    // read in a moment and in little memory.
    const fs::path padded = dir / "PADDED.ADD";
    fs::copy_file(small, padded);
    fs::resize_file(padded, 2ull << 30);
    auto sized = [&](const char* name, std::string_view start, std::uintmax_t size) {
        WriteFile(dir / name, start);
        fs::resize_file(dir / name, size);
        return (dir / name).string();
    };
    const std::string archive = sized("BIG.ODA", "ODAR", 300u << 20);
    const std::string changes = sized("BIG.CFG", "FCFG", 2u << 20);
    CliRun run;
    {
        DataLimit limit(512u << 20);
        run = RunCliGuarded({"inspect", padded.string()});
    }
    EXPECT_EQ(run.signal, 0) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, shown.output);

    // Files of the other kinds are read whole, up to what such a file can hold.
    const Case cases[] = {
        {"an archive beyond what inspect lists", {"inspect", archive}, 1,
         archive + " is larger than an ODA archive that inspect lists can be (268435456 bytes)\n"},
        {"a small kind beyond its size", {"inspect", changes}, 1,
         changes + " is larger than a change list, variable file, CUS.CFG or VERSION/CUSVER can be (1048576 bytes)\n"},
    };
    for (const auto& c : cases) Check(c);
}

// The media commands with a pipe or an unreadable file on the Flashpod, on a real small file system.
class MediaInputFiles : public ::testing::Test {
protected:
    MediaInputFiles() : mount(dir / "media"), settings(dir.path()) {}
    std::string media() const { return (dir / "media").string(); }
    fs::path MediaFile(const std::string& relative) const { return dir / "media" / relative; }
    // A fresh demo media, then `change` applied to it.
    void FreshMedia(const std::function<void()>& change) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(media())) fs::remove_all(entry.path(), error);
        ASSERT_EQ(test::RunCli({"make-media", media()}).status, 0);
        change();
    }
    void InPlaceOf(const std::string& relative, const std::function<void(const fs::path&)>& make) {
        fs::remove(MediaFile(relative));
        make(MediaFile(relative));
    }

    TempDir dir;
    TmpfsMount mount;
    test::PrivateSettings settings;
};

TEST_F(MediaInputFiles, APipeOrAFailingReadOnTheFlashpodNeitherHangsNorAborts) {
    TW_REQUIRE_TMPFS(mount);
    const std::string boot = (ProgramFolder() / "Sample Boot" / "BOOT.ADD").string();
    auto fifo = [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    auto failing = [](const fs::path& path) { fs::create_symlink("/proc/self/mem", path); };
    const std::string list = "ZEPH-Q/APP/DATA/P/CUS.CFG", gvar = "ZEPH-Q/APP/DATA/P/GVAR";
    struct MediaCase {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {"info, a FIFO below ZEPH-Q", [&] { fifo(MediaFile("ZEPH-Q/MW/DATA/P/PIPE")); }, {"info", media()}, 0},
        {"write, a FIFO below ZEPH-Q", [&] { fifo(MediaFile("ZEPH-Q/MW/DATA/P/PIPE")); },
         {"write", media(), "--add", boot, "--yes"}, 0},
        {"info, a FIFO for GVAR", [&] { InPlaceOf(gvar, fifo); }, {"info", media()}, 0},
        // The version files cannot be read: the media is refused with the version message.
        {"info, a FIFO for CUSVER", [&] { InPlaceOf("ZEPH-Q/APP/DATA/P/CUSVER", fifo); }, {"info", media()}, 1},
        {"info, a FIFO for VERSION", [&] { InPlaceOf("ZEPH-Q/APP/VERSION", fifo); }, {"info", media()}, 1},
        // A list that is there but cannot be read refuses the media (a write would lose it), and a
        // link on the media refuses it too.
        {"info, a FIFO for CUS.CFG", [&] { InPlaceOf(list, fifo); }, {"info", media()}, 1},
        {"write, a FIFO for CUS.CFG", [&] { InPlaceOf(list, fifo); }, {"write", media(), "--add", boot, "--yes"}, 1},
        {"info, a CUS.CFG that fails to read", [&] { InPlaceOf(list, failing); }, {"info", media()}, 1},
        {"write, a CUS.CFG that fails to read", [&] { InPlaceOf(list, failing); },
         {"write", media(), "--add", boot, "--yes"}, 1},
    };
    for (const auto& c : cases) {
        FreshMedia(c.change);
        CliRun run = RunCliGuarded(c.words);
        EXPECT_FALSE(run.hung) << c.what;
        EXPECT_EQ(run.signal, 0) << c.what << "\n" << run.errors;
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.errors;
    }
}

TEST_F(MediaInputFiles, APipeGivenAsAPackageIsRefused) {
    TW_REQUIRE_TMPFS(mount);
    FreshMedia([] {});
    const std::string pipe = (dir / "PIPE.ADD").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Check({"write --add", {"write", media(), "--add", pipe, "--yes"}, 1,
           "tailwright-cli: " + pipe + " is not a regular file\n"});
}

}  // namespace
}  // namespace tw
