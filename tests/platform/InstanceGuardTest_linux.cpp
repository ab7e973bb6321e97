// The instance guard between real processes: copies of a probe program that takes the guard as
// the program's start-up does, each in a scope folder of the test's own.

#include "platform/InstanceGuard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// A started copy of the probe. Its standard input stays open, and with it its markers, until the
// test ends it.
class StartedCopy {
public:
    explicit StartedCopy(const fs::path& scope) {
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0) return;
        if (pipe2(output, O_CLOEXEC) != 0) {
            close(input[0]);
            close(input[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string program = TW_INSTANCE_GUARD_PROBE, folder = scope.string();
        std::vector<char*> arguments = {program.data(), folder.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }
    StartedCopy(const StartedCopy&) = delete;
    StartedCopy& operator=(const StartedCopy&) = delete;
    ~StartedCopy() {
        End();
        if (output_ >= 0) close(output_);
    }

    // What the guard decided: the copy's first line; empty when it said nothing.
    std::string Decision() {
        std::string line;
        char c;
        while (output_ >= 0 && read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    // Closes its standard input (the program quits, or its notice is closed) and waits for it to
    // end; its exit status.
    int End() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        return Reap();
    }

    // Ends it as a crash would, without any chance to let go of its markers.
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        Reap();
    }

private:
    int Reap() {
        if (pid_ <= 0) return -1;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

TEST(InstanceGuard, ASecondCopyGivesNoticeAndAThirdEndsSilently) {
    TempDir scope;
    StartedCopy first(scope.path());
    ASSERT_EQ(first.Decision(), "run");

    StartedCopy second(scope.path());
    EXPECT_EQ(second.Decision(), "notice");
    // While the second copy's notice is up, any further copy ends at once and without a word.
    for (int i = 0; i < 2; ++i) {
        StartedCopy third(scope.path());
        EXPECT_EQ(third.Decision(), "silent");
        EXPECT_EQ(third.End(), 0);
    }
    EXPECT_EQ(second.End(), 0);

    // The notice closed: the next copy shows it again, as long as the first one runs.
    StartedCopy fourth(scope.path());
    EXPECT_EQ(fourth.Decision(), "notice");
    fourth.End();

    // The first copy quits: a new one is the first again.
    EXPECT_EQ(first.End(), 0);
    StartedCopy again(scope.path());
    EXPECT_EQ(again.Decision(), "run");
}

TEST(InstanceGuard, AKilledCopyNeverBlocksTheNextStart) {
    TempDir scope;
    StartedCopy first(scope.path());
    ASSERT_EQ(first.Decision(), "run");
    StartedCopy second(scope.path());
    ASSERT_EQ(second.Decision(), "notice");

    // A copy killed while its notice was up leaves no notice behind.
    second.Kill();
    StartedCopy third(scope.path());
    EXPECT_EQ(third.Decision(), "notice");

    // The first copy killed while a notice is up: the next start runs.
    first.Kill();
    third.End();
    StartedCopy fourth(scope.path());
    EXPECT_EQ(fourth.Decision(), "run");
    StartedCopy fifth(scope.path());
    EXPECT_EQ(fifth.Decision(), "notice");
}

TEST(InstanceGuard, CopiesInOtherScopesDoNotMeet) {
    TempDir one, other;
    StartedCopy first(one.path());
    ASSERT_EQ(first.Decision(), "run");
    StartedCopy elsewhere(other.path());
    EXPECT_EQ(elsewhere.Decision(), "run");
    StartedCopy second(one.path());
    EXPECT_EQ(second.Decision(), "notice");
}

// Where no marker can be made, every copy runs on without the guard.
TEST(InstanceGuard, WithoutMarkersEveryCopyRuns) {
    struct Case {
        const char* label;
        void (*plant)(const TempDir& dir);  // makes dir / "scope" what the case needs
    };
    const Case cases[] = {
        {"missing folder", [](const TempDir&) {}},
        {"a file instead of a folder", [](const TempDir& dir) { WriteFile(dir / "scope", "not a folder"); }},
        {"a link to a folder", [](const TempDir& dir) {
             fs::create_directory(dir / "real");
             fs::create_directory_symlink(dir / "real", dir / "scope");
         }},
        {"a folder where the marker file goes", [](const TempDir& dir) {
             fs::create_directories(dir / "scope" / kInstanceMarkerName);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.plant(dir);
        StartedCopy first(dir / "scope");
        EXPECT_EQ(first.Decision(), "run") << c.label;
        StartedCopy second(dir / "scope");
        EXPECT_EQ(second.Decision(), "run") << c.label;
    }
}

TEST(InstanceGuard, MarkerFilesAreTheUsersOwn) {
    TempDir scope;
    fs::permissions(scope.path(), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read);
    StartedCopy first(scope.path());
    ASSERT_EQ(first.Decision(), "run");
    StartedCopy second(scope.path());
    ASSERT_EQ(second.Decision(), "notice");
    EXPECT_EQ(fs::status(scope.path()).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* name : {kInstanceMarkerName, kNoticeMarkerName}) {
        EXPECT_EQ(fs::status(scope / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

}  // namespace
}  // namespace tw
