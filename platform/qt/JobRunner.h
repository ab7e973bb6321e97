#pragma once
// Runs the long part of a job on a worker thread and brings its end back to the thread that owns
// the job (the window's thread), through that thread's Qt event loop. The window, the command line
// and the tests all use it; each needs a running event loop on the owner's thread for the ends to
// arrive.

#include <QObject>
#include <QThread>
#include <functional>
#include <vector>

namespace tw {

class JobRunner {
public:
    // The thread that creates the runner is the owner's thread.
    JobRunner();
    // Waits for jobs still running; their ends are not delivered any more.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Runs `work` on a new worker thread; once it has returned, `finished` runs on the owner's
    // thread.
    void Run(std::function<void()> work, std::function<void()> finished);
    // Runs `task` on the owner's thread soon; callable from any thread. Dropped when the runner is
    // gone by then.
    void Post(std::function<void()> task);

private:
    QObject context_;
    std::vector<QThread*> running_;
};

}  // namespace tw
