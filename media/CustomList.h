#pragma once
// CUS.CFG: the media's list of installed Custom Data, one tab-separated line per entry after a
// "KAVOWARE" header line.

#include <filesystem>
#include <string>
#include <string_view>

#include "media/MediaEntry.h"

namespace tw {

namespace fs = std::filesystem;

class Messages;

inline constexpr std::string_view kCustomListPath = "ZEPH-Q\\APP\\DATA\\P\\CUS.CFG";

// Empties `list` and fills it from the text of a CUS.CFG. `depUnits` replaces the units of the
// feature-demonstration entry. The header text changes only when a header line is present.
void ParseCustomList(std::string_view content, MediaEntryList& list, int depUnits);

// The file text for `list`: the header line, then every entry not in DELETE_ITEM, lines ending in
// CR LF. A text that holds a tab, CR or LF is written with spaces in their place and an empty text
// as one space, so that every line keeps its nine fields and reads back as written; the line of a
// type name that starts with '/' starts with a tab, so that it is not read as a comment.
std::string FormatCustomList(const MediaEntryList& list);

// Empties `list` and reads mediaPath's CUS.CFG into it. False (list empty, nothing reported) when
// `mediaPath` is empty or the file cannot be read; then `error`, when given, is 0 for a file that
// does not exist (the media holds no Custom Data), and for one that exists but cannot be read a
// system error code (a folder of that name, no permission, a device error) or kNotRegularFile or
// kFileTooLarge of platform/RegularFile.h.
bool ReadCustomList(const fs::path& mediaPath, MediaEntryList& list, int depUnits, int* error = nullptr);

// Writes `list` to mediaPath's CUS.CFG through a temporary file beside it and a rename, so the old
// file stays whole until the new one is complete. On failure shows the system's error text through
// `messages` and returns false; false without a message when `mediaPath` is empty.
bool WriteCustomList(const fs::path& mediaPath, const MediaEntryList& list, Messages& messages);

}  // namespace tw
