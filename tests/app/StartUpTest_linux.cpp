// The program's start-up between real processes: copies of tailwright on the offscreen platform,
// each with a home, settings, temporary and runtime folder of the test's own, so the user's
// markers and settings are never touched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringList>
#include <cerrno>
#include <string>
#include <vector>

#include "app/TailwrightApp.h"
#include "platform/InstanceGuard.h"
#include "platform/Strings.h"
#include "support/TempDir.h"

namespace tw::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A started copy of the program, with `words` after its name, on the offscreen platform or with
// no display at all. What it writes to standard output and standard error comes back through a
// pipe.
class Copy {
public:
    explicit Copy(const fs::path& home, const std::vector<std::string>& words = {}, bool offscreen = true) {
        int errors[2];
        if (pipe2(errors, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        std::vector<std::string> environment = {
            offscreen ? "QT_QPA_PLATFORM=offscreen" : "LANG=C.UTF-8",
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "TMPDIR=" + (home / "tmp").string(),
            "PATH=/usr/bin:/bin",
        };
        std::vector<char*> env;
        for (auto& entry : environment) env.push_back(entry.data());
        env.push_back(nullptr);
        std::string program = TW_TAILWRIGHT;
        std::vector<std::string> all = words;
        std::vector<char*> arguments = {program.data()};
        for (std::string& word : all) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(errors[1]);
        errors_ = errors[0];
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy() {
        Signal(SIGKILL);
        if (errors_ >= 0) close(errors_);
    }

    bool started() const { return pid_ > 0; }

    // Reads standard error until `text` has come or the copy closed it; whether it came.
    bool WaitForText(const std::string& text) {
        while (said_.find(text) == std::string::npos)
            if (!ReadMore()) return false;
        return true;
    }

    // Waits for the copy to end; its exit status, or -1 when a signal ended it.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        while (ReadMore()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends `signal` and waits for the copy to end; as Wait.
    int Signal(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        return Wait();
    }

    // Everything it wrote to standard error so far.
    const std::string& said() const { return said_; }

private:
    bool ReadMore() {
        char buffer[512];
        ssize_t got;
        while ((got = read(errors_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
        }
        if (got <= 0) return false;
        said_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    std::string said_;
};

// Waits until some process holds the running copy's marker in `runtime`.
bool InstanceMarkerHeld(const fs::path& runtime) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
        int fd = open((runtime / kInstanceMarkerName).c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            close(fd);
            if (held) return true;
        }
        usleep(10000);
    }
    return false;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class StartUp : public ::testing::Test {
protected:
    StartUp() {
        for (const char* folder : {"config", "runtime", "tmp"}) fs::create_directories(home / folder);
        fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    TempDir home;
    const std::string notice{Text(kTextAlreadyRunning)};
};

TEST_F(StartUp, ASecondCopyGivesNoticeOnceAndAThirdEndsSilently) {
    Copy first(home.path());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(InstanceMarkerHeld(home / "runtime"));

    Copy second(home.path());
    ASSERT_TRUE(second.WaitForText(notice));

    // While the second copy's notice is open, a third one ends at once, without a word.
    Copy third(home.path());
    EXPECT_EQ(third.Wait(), 0);
    EXPECT_EQ(third.said().find(notice), std::string::npos);

    // A request to end closes the notice as its OK button does, and the second copy ends.
    EXPECT_EQ(second.Signal(SIGTERM), 0);
    EXPECT_EQ(Count(second.said(), notice), 1u);

    // With the notice gone, the next copy gives it again.
    Copy fourth(home.path());
    EXPECT_TRUE(fourth.WaitForText(notice));
    EXPECT_EQ(fourth.Signal(SIGTERM), 0);
    // The first copy closes its window on the same request and ends in order.
    EXPECT_EQ(first.Signal(SIGTERM), 0);
    EXPECT_EQ(first.said().find(notice), std::string::npos);
}

TEST_F(StartUp, AfterTheFirstCopyWasKilledTheNextStartsNormally) {
    {
        Copy first(home.path());
        ASSERT_TRUE(InstanceMarkerHeld(home / "runtime"));
        first.Signal(SIGKILL);
    }
    Copy next(home.path());
    ASSERT_TRUE(InstanceMarkerHeld(home / "runtime"));
    // It runs as the first copy: another one is told so.
    Copy another(home.path());
    EXPECT_TRUE(another.WaitForText(notice));
    EXPECT_EQ(next.said().find(notice), std::string::npos);
}

TEST_F(StartUp, WithoutADisplayOnlyTheVersionAndTheUsageAreAnswered) {
    Copy version(home.path(), {"--version"}, false);
    EXPECT_EQ(version.Wait(), 0);
    EXPECT_EQ(version.said(), "tailwright 2.0\n");
    Copy help(home.path(), {"--help"}, false);
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.said().find("Usage:"), std::string::npos) << help.said();
    // The window: one line that says why not, never Qt's abort.
    Copy window(home.path(), {}, false);
    EXPECT_EQ(window.Wait(), 1);
    EXPECT_EQ(Count(window.said(), "\n"), 1u) << window.said();
    EXPECT_NE(window.said().find("no display"), std::string::npos) << window.said();
}

TEST(SplashSwitch, EmbeddingAndAutomationStartsShowNoSplash) {
    const std::pair<QStringList, bool> cases[] = {
        {{"tailwright"}, true},
        {{"tailwright", "/Embedding"}, false},
        {{"tailwright", "-embedding"}, false},
        {{"tailwright", "/AUTOMATION"}, false},
        {{"tailwright", "-Automation"}, false},
        {{"tailwright", "/Embeddings"}, true},
        {{"tailwright", "Embedding"}, true},
        {{"tailwright", "/p"}, true},
    };
    for (const auto& [arguments, splash] : cases) EXPECT_EQ(SplashWanted(arguments), splash) << arguments.join(' ').toStdString();
}

}  // namespace
}  // namespace tw::app
