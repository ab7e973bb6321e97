#include "platform/InstanceGuard.h"

#include <windows.h>

#include <functional>
#include <string>

namespace tw {

struct InstanceGuard::Markers {
    HANDLE instance = nullptr;
    HANDLE notice = nullptr;

    Markers() = default;
    Markers(const Markers&) = delete;
    Markers& operator=(const Markers&) = delete;
    ~Markers() {
        if (notice != nullptr) CloseHandle(notice);
        if (instance != nullptr) CloseHandle(instance);
    }
};

namespace {

// The mutex name of a marker: the name itself for the session's markers; for the markers of a
// scope folder, the name and a digest of the folder's path (a name cannot hold a backslash).
std::wstring MarkerName(const char* name, const std::filesystem::path& scope) {
    std::wstring wide(name, name + std::char_traits<char>::length(name));
    if (scope.empty()) return wide;
    return wide + L"-" + std::to_wstring(std::hash<std::wstring>{}(scope.wstring()));
}

// Opens the named mutex, creating it when it does not exist (not owned: it is a presence marker
// only); `existed` tells whether another process had made it. Null when it can be neither made
// nor opened.
HANDLE OpenMarker(const std::wstring& name, bool& existed) {
    HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    existed = handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    return handle;
}

}  // namespace

// Back to an owner of the whole record, which closes the handles as it frees it.
void InstanceGuard::LetGo::operator()(Markers* markers) const { std::unique_ptr<Markers> owned(markers); }

InstanceGuard InstanceGuard::Take(const std::filesystem::path& scope) {
    HeldMarkers markers(std::make_unique<Markers>().release());
    bool existed = false;
    markers->instance = OpenMarker(MarkerName(kInstanceMarkerName, scope), existed);
    if (!existed) return InstanceGuard(StartDecision::Run, std::move(markers));
    // Another copy runs: this one gives way and keeps no handle of the first marker.
    CloseHandle(markers->instance);
    markers->instance = nullptr;
    markers->notice = OpenMarker(MarkerName(kNoticeMarkerName, scope), existed);
    if (!existed) return InstanceGuard(StartDecision::ShowAlreadyRunning, std::move(markers));
    // Another starting copy shows the notice. A handle kept here would keep its marker alive after
    // that notice closes.
    CloseHandle(markers->notice);
    markers->notice = nullptr;
    return InstanceGuard(StartDecision::EndSilently, std::move(markers));
}

}  // namespace tw
