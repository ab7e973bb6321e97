#pragma once
// Small operations on folder trees: creating the folders a file needs, copying over read-only
// files, deleting media files and whole trees.

#include <filesystem>
#include <string_view>
#include <system_error>


namespace tw {

namespace fs = std::filesystem;

// Creates every missing folder along `path`; a path that ends with a separator creates its last
// folder too. Failures are ignored.
void MakeFolders(const fs::path& path);
// Creates the folders of the backslash-separated `relativePath` below the existing `base`
// (its last component too when it ends with a separator). 0, or kPathRefused for a path that
// would leave `base` (nothing is created then).
int MakeFoldersBelow(const fs::path& base, std::string_view relativePath);

// Moves the finished work file `from` over `to`, both in a work folder of the program's own. Not
// atomic: `to` is removed first, since some file systems (ext4) write a file renamed over another
// out to the disk at once, which for a large archive stalls the write for tens of milliseconds.
void ReplaceWorkFile(const fs::path& from, const fs::path& to, std::error_code& error);

// Clears the read-only attribute of an existing file. False only when that was needed and failed.
bool MakeWritable(const fs::path& path);
// Clears the read-only attribute of whatever `path` names, if it carries one.
void ClearReadOnly(const fs::path& path);

// Copies `source` over `destination`, creating the destination's folders and replacing a
// read-only destination. 0, or -1 for an empty argument, a destination that cannot be made
// writable, or a copy that fails.
int CopyWithFolders(const fs::path& source, const fs::path& destination);
// The same; on failure `error` tells why (permission denied for a destination that cannot be made
// writable, invalid argument for an empty one).
int CopyWithFolders(const fs::path& source, const fs::path& destination, std::error_code& error);
// The same for sourceBase + relativePath to destinationBase + relativePath; -1 also for a
// relative path that would leave either base.
int CopyBelow(const fs::path& sourceBase, const fs::path& destinationBase, std::string_view relativePath);

// Deletes the file mediaRoot + relativePath, clearing its read-only attribute first. 0 (also when
// the file is missing or cannot be deleted), or kPathRefused for a path that would leave the root.
int DeleteMediaFile(const fs::path& mediaRoot, std::string_view relativePath);

// Deletes `folder` with everything in it, read-only files and folders included. A link inside the
// tree is removed, never followed; a `folder` that is itself a link is not a folder to delete.
// Writes the diagnostic line "success\n" (result 1) or "error <code>\n" (result 0) after the
// removal of each folder; a folder that cannot be listed gives 0 and writes nothing.
int DeleteTree(const fs::path& folder);

}  // namespace tw
