#pragma once
// Replacing a file so that it is never seen half written: the new content goes to a temporary file
// beside the target, is flushed to the device, and is then renamed over the target.

#include <filesystem>
#include <string_view>

namespace tw {

namespace fs = std::filesystem;

class Progress;

// The name of the temporary file used for `target`, in the same folder.
fs::path TemporarySibling(const fs::path& target);

// Makes the entries of `folder` (files created, renamed or removed in it) durable on the device.
void FlushFolder(const fs::path& folder);

// 0, or the system error code of the step that failed (the temporary file is removed then and the
// target is left as it was). A read-only target is replaced too.
int WriteFileAtomically(const fs::path& target, std::string_view content);

// Copies `source` to `target` in pieces (each advances `progress`) and flushes the copy to the
// device. Whatever `target` was, a read-only file too, is replaced and never followed as a link.
// Not atomic: a copy cut short leaves part of `target` behind, so it belongs where a later step
// commits it (the media's journal folder); the folder's entries are made durable by FlushFolder.
// 0, or the system error code of the step that failed (`target` is removed then).
int CopyFileToDevice(const fs::path& source, const fs::path& target, Progress* progress = nullptr);

// Reads `written`, a file flushed to the device before (CopyFileToDevice), back from the device
// (its cached pages dropped first where the platform allows) and compares it with `expected`.
// Changes nothing, so that several files can be read back at once. 0 when they are the same; the
// system error code of a read that failed; kContentDiffers when they differ. Each piece compared
// advances `progress`.
inline constexpr int kContentDiffers = -1;
int VerifyFile(const fs::path& written, const fs::path& expected, Progress* progress = nullptr);

}  // namespace tw
