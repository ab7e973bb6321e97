#pragma once
// A request to stop from outside the program (Ctrl-C, a terminal closed, the system shutting the
// program down) while it carries out something that must not be left half done: for the life of
// the object such a request is only noted, and the work decides when to stop.

#include <string_view>

namespace tw {

class StopRequest {
public:
    // `notice` is written to standard error, once, when the first request arrives.
    explicit StopRequest(std::string_view notice);
    // The system's own handling comes back.
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // True once a request arrived; callable from any thread.
    static bool Received();
};

}  // namespace tw
