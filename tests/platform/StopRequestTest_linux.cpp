// A request to stop while work that must not be left half done runs: noted, said once, and the
// process goes on; afterwards the system's handling is back.

#include "platform/StopRequest.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw {
namespace {

TEST(StopRequest, SignalsAreNotedWhileItLastsAndEndTheProcessAfterwards) {
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        {
            StopRequest stop("stopping soon\n");
            if (StopRequest::Received()) _exit(10);
            for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGINT}) raise(signal);
            if (!StopRequest::Received()) _exit(11);
        }
        raise(SIGTERM);  // the default again: the process ends here
        _exit(12);
    }
    close(errors[1]);
    int status = 0;
    waitpid(child, &status, 0);
    char buffer[64] = {};
    const ssize_t got = read(errors[0], buffer, sizeof buffer - 1);
    close(errors[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "stopping soon\n");
}

}  // namespace
}  // namespace tw
