#pragma once
// The parts of `inspect`, one per kind of file. Each gets the file's path and its bytes; the
// printers of a whole file return false, with `error` set, when the file is damaged.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OdaArchive.h"
#include "engine/VarFile.h"
#include "platform/RegularFile.h"

namespace tw::cli {

namespace fs = std::filesystem;

// A short quoted preview of data that reads as text, or a word for data that does not.
std::string Preview(std::string_view data);
// The parts of Preview, for data read piece by piece: whether a piece holds a byte that is not
// text, and the preview of text data that starts with `start` (`more`: the data goes on).
inline constexpr std::size_t kPreviewBytes = 40;
bool IsBinary(std::string_view data);
std::string PreviewText(std::string_view start, bool more);

// The largest archive inspect loads to list it, alone or as a member of a package: far beyond the
// archives of a Flashpod, which has room for some tens of megabytes in all.
inline constexpr std::uint64_t kMaxShownArchiveBytes = 256u << 20;

// Packages: the package at `path`, open as `file`. Only the header, the directory and what is
// shown of each member are read. False, with `error` set (or file.error() for a failed read),
// for a damaged package.
bool PrintPackage(const fs::path& path, RegularFile& file, std::ostream& out, const fs::path& scratch,
                  std::string& error);

// Archives: the entries, each line starting with `indent`.
void PrintArchiveEntries(const OdaArchive& archive, std::ostream& out, std::string_view indent);
// Loads the archive in `bytes` (plain or gzip) through a copy in `scratch`; false when the bytes
// are not an archive.
bool LoadArchiveBytes(std::string_view bytes, const fs::path& scratch, OdaArchive& archive);
bool PrintArchiveFile(std::string_view bytes, std::ostream& out, const fs::path& scratch, std::string& error);

// Variable files and change lists. A change list is a 12-byte header and a 12-byte record per
// change, counted in 16 bits.
inline constexpr std::size_t kChangeHeaderSize = 12;
inline constexpr std::size_t kChangeRecordSize = 12;
inline constexpr std::size_t kMaxChangeListBytes = kChangeHeaderSize + kChangeRecordSize * 65535;
bool IsChangeList(std::string_view bytes);
// The records of a change list already recognised by IsChangeList.
std::vector<VarChange> ChangeRecords(std::string_view bytes);
void PrintChanges(const std::vector<VarChange>& changes, std::ostream& out, std::string_view indent);
void PrintChangeListFile(std::string_view bytes, std::ostream& out);
// True when `bytes` are a plain or scrambled FVAR, GVAR or RVAR.
bool IsVariableFile(std::string_view bytes);
bool PrintVariableFile(const fs::path& path, std::string_view bytes, std::ostream& out, std::string& error);

// The media's own files.
bool IsVersionFile(std::string_view bytes);
void PrintVersionFile(const fs::path& path, std::string_view bytes, std::ostream& out);
bool IsCustomList(std::string_view bytes);
void PrintCustomList(std::string_view bytes, std::ostream& out);

}  // namespace tw::cli
