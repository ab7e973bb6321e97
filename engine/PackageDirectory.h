#pragma once
// The member directory of a Custom Data package: 144-byte entries of action (signed 32-bit),
// member path (128 bytes, NUL-terminated, backslash-separated, relative to the media root) and
// data size (unsigned 32-bit), all little-endian. The directory comes from the file and is
// checked whole before anything is done with it.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::size_t kPackageEntrySize = 144;
// Every text field of the header and every member path is NUL-terminated within this many bytes.
inline constexpr std::size_t kPackageTextSize = 128;

struct PackageDirectoryEntry {
    std::int32_t action = 0;
    std::string name;
    std::uint32_t size = 0;
    bool operator==(const PackageDirectoryEntry&) const = default;
};

// True for a path a member may have: not empty, relative, no drive, no parent component, and
// naming a file (not ending in a separator or ".").
bool IsMemberPath(std::string_view name);

// Reads `count` entries from `file`, which holds `available` more bytes from where it stands (just
// after the header). False, with `entries` empty, when the count is negative, those bytes cannot
// hold the directory and the member data it announces, or a member path is unterminated or not a
// member path. On success `file` stands at the first member's data.
bool ReadPackageDirectory(std::istream& file, std::uint64_t available, std::int32_t count,
                          std::vector<PackageDirectoryEntry>& entries);

}  // namespace tw
