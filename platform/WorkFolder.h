#pragma once
// The per-user work folder in which a write stages its files ("KAVOCustom" in the temporary
// folder). It is private to the user: created with owner-only access, and never taken over from a
// link or a folder that someone else could have planted at its name.

#include <filesystem>
#include <optional>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

// The platform's temporary folder; empty when it cannot be determined.
fs::path TemporaryRoot();

// Creates (or takes back) the user's work folder below `temporaryRoot` and returns it with a
// trailing separator. On POSIX its name is "KAVOCustom-<uid>"; when that name is taken by
// something that is not the user's own plain folder, a fresh private folder with a unique name
// is made instead. Nothing when no private folder can be made.
std::optional<fs::path> PrepareWorkFolder(const fs::path& temporaryRoot);

// A new private folder with a unique name below `temporaryRoot` ("KAVOCustom-...", or `prefix`
// and the same ending) with a trailing separator, for a run that must not touch any other run's
// folder. Nothing when none can be made.
std::optional<fs::path> CreateUniqueWorkFolder(const fs::path& temporaryRoot,
                                               std::string_view prefix = "KAVOCustom");

}  // namespace tw
