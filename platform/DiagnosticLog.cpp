/*
 * One process-wide sink guarded by one mutex: setting, scoped swapping and writing all lock it, so
 * a line never reaches a sink in the middle of being replaced.
 */
#include "platform/DiagnosticLog.h"

#include <mutex>
#include <utility>

namespace tw {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DiagnosticSink& Sink() {
    static DiagnosticSink sink;
    return sink;
}

// Returns the previous sink so that the scoped sink can put it back.
DiagnosticSink Exchange(DiagnosticSink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace

void SetDiagnosticSink(DiagnosticSink sink) { Exchange(std::move(sink)); }

void WriteDiagnostic(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) Sink()(line);
}

ScopedDiagnosticSink::ScopedDiagnosticSink(DiagnosticSink sink) : previous_(Exchange(std::move(sink))) {}

ScopedDiagnosticSink::~ScopedDiagnosticSink() { Exchange(std::move(previous_)); }

}  // namespace tw
