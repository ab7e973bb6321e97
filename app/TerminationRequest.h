#pragma once
// A request from the system to end the program (on Linux SIGTERM, SIGINT or SIGHUP: a logout, a
// shutdown, Ctrl-C in the terminal that started it) closes the program's windows as their close
// boxes do, so that it ends in order: the instance markers are let go, a running write keeps the
// main window until it has ended. On Windows the toolkit hands such requests to the windows itself.

#include <functional>
#include <memory>

namespace tw::app {

class TerminationRequest {
public:
    // From now on each request runs `onRequest` on this thread, through its event loop.
    explicit TerminationRequest(std::function<void()> onRequest);
    // The system's own handling comes back.
    ~TerminationRequest();
    TerminationRequest(const TerminationRequest&) = delete;
    TerminationRequest& operator=(const TerminationRequest&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace tw::app
