#include "app/TerminationRequest.h"

namespace tw::app {

// Windows sends the end of a session to the windows themselves, and the toolkit closes them.
struct TerminationRequest::Watch {};

TerminationRequest::TerminationRequest(std::function<void()>) : watch_(std::make_unique<Watch>()) {}
TerminationRequest::~TerminationRequest() = default;

}  // namespace tw::app
