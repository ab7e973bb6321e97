#pragma once
// The guard that keeps a user to one running copy of the program. It rests on two system-wide
// named markers, "VexaKavoTailwright" and "VexaKavoTailwrightDlg", that a process holds for its
// lifetime and that the system drops when the process ends, however it ends: a copy that crashed
// or was killed never blocks the next start. The first copy holds the first marker while it runs.
// A copy that finds it held takes the second marker and holds it while it tells the user, so that
// any further copy started meanwhile ends without a word. Nobody ever waits on a marker.
//
// On Linux a marker is a lock (flock) on a file of its name in a private folder of the user's,
// which the kernel releases with the process; on Windows it is a named mutex of the session.
// Both are per user (per session), as the program's settings and work folder are.

#include <filesystem>
#include <memory>
#include <utility>

namespace tw {

inline constexpr char kInstanceMarkerName[] = "VexaKavoTailwright";
inline constexpr char kNoticeMarkerName[] = "VexaKavoTailwrightDlg";

// What a starting copy of the program is to do.
enum class StartDecision {
    // The first copy, or no marker could be made at all (the copy runs on without the guard).
    Run,
    // Another copy runs: show text 61212 ("This application is already running."), then end while
    // the guard still holds the notice marker.
    ShowAlreadyRunning,
    // Another copy runs and a further one is showing that notice already: end without a word.
    EndSilently,
};

// Holds the markers it took until it goes.
class InstanceGuard {
public:
    // Takes the markers for a copy that starts now and decides. `scope` says where the markers
    // live: empty for the user's own (the session's runtime folder, or "tailwright-<uid>" in the
    // temporary folder when there is none; on Windows the session's named objects); a folder of
    // the user's for markers of that folder alone, so that tests start copies beside a running
    // program without touching its markers.
    static InstanceGuard Take(const std::filesystem::path& scope = {});

    StartDecision decision() const { return decision_; }

private:
    // The platform's handles of the markers held, and what lets go of them.
    struct Markers;
    struct LetGo {
        void operator()(Markers* markers) const;
    };
    using HeldMarkers = std::unique_ptr<Markers, LetGo>;

    InstanceGuard(StartDecision decision, HeldMarkers markers) : decision_(decision), markers_(std::move(markers)) {}

    StartDecision decision_;
    HeldMarkers markers_;
};

}  // namespace tw
