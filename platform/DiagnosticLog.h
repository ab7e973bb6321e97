#pragma once
// Lines about the program's own workings (for example each folder the work folder's clean-up
// removed), for whoever looks into a problem; they are not messages to the user. The front end
// decides where they go: without a sink they are dropped. Safe to write from any thread.

#include <functional>
#include <string_view>

namespace tw {

using DiagnosticSink = std::function<void(std::string_view line)>;

// Sends every later line to `sink` (a line ends with its newline); an empty sink drops them.
void SetDiagnosticSink(DiagnosticSink sink);
void WriteDiagnostic(std::string_view line);

// Sends the lines to `sink` while it lives, then back to where they went before.
class ScopedDiagnosticSink {
public:
    explicit ScopedDiagnosticSink(DiagnosticSink sink);
    ~ScopedDiagnosticSink();
    ScopedDiagnosticSink(const ScopedDiagnosticSink&) = delete;
    ScopedDiagnosticSink& operator=(const ScopedDiagnosticSink&) = delete;

private:
    DiagnosticSink previous_;
};

}  // namespace tw
