/*
 * Reads and checks a package's member directory. ReadPackageDirectory first makes sure the
 * remaining bytes can hold all the entries, then decodes each entry and checks its name with
 * IsMemberPath. It keeps a running total of data sizes against the bytes left, and hands over the
 * entries only when all of them pass.
 */
#include "engine/PackageDirectory.h"

#include <algorithm>
#include <array>

#include "engine/LittleEndian.h"
#include "engine/PackageLayout.h"
#include "platform/FileHelpers.h"
#include "platform/Paths.h"

namespace tw {
namespace {

using package_layout::kEntryActionOffset;
using package_layout::kEntryNameOffset;
using package_layout::kEntrySizeOffset;

using RawEntry = std::array<unsigned char, kPackageEntrySize>;

// The entry in `raw`; false when its name is not NUL-terminated within its field.
bool DecodeEntry(const RawEntry& raw, PackageDirectoryEntry& entry) {
    const auto* name = raw.data() + kEntryNameOffset;
    const auto* end = std::find(name, name + kPackageTextSize, '\0');
    // A name that fills all 128 bytes with no NUL is refused.
    if (end == name + kPackageTextSize) return false;
    entry.action = static_cast<std::int32_t>(ReadLe32(raw.data() + kEntryActionOffset));
    entry.name.assign(name, end);
    entry.size = ReadLe32(raw.data() + kEntrySizeOffset);
    return true;
}

}  // namespace

bool IsMemberPath(std::string_view name) {
    if (!IsSafeRelativePath(name)) return false;
    std::string fileName = FileNamePart(name);
    // A path whose file-name part is empty or "." is refused, so the path names no file.
    return !fileName.empty() && fileName != ".";
}

bool ReadPackageDirectory(std::istream& file, std::uint64_t available, std::int32_t count,
                          std::vector<PackageDirectoryEntry>& entries) {
    entries.clear();
    // Checked before anything is read or reserved, so a count the file cannot hold costs nothing.
    if (count < 0 || static_cast<std::uint64_t>(count) * kPackageEntrySize > available) return false;
    // These are the bytes left for member data after the whole directory; for example, 1000
    // available bytes and 2 entries leave 712.
    std::uint64_t dataAvailable = available - static_cast<std::uint64_t>(count) * kPackageEntrySize;
    std::uint64_t dataSize = 0;
    std::vector<PackageDirectoryEntry> read;
    read.reserve(static_cast<std::size_t>(count));
    RawEntry raw;
    for (std::int32_t i = 0; i < count; ++i) {
        file.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        if (static_cast<std::size_t>(file.gcount()) != raw.size()) return false;
        PackageDirectoryEntry entry;
        if (!DecodeEntry(raw, entry) || !IsMemberPath(entry.name)) return false;
        dataSize += entry.size;
        // Checked after each entry, so with 712 bytes, sizes 500 and then 300 fail at the second
        // entry. The 64-bit total of 32-bit sizes cannot wrap.
        if (dataSize > dataAvailable) return false;
        read.push_back(std::move(entry));
    }
    // `entries` is assigned only here, so any failure above leaves it as cleared at the start.
    entries = std::move(read);
    return true;
}

}  // namespace tw
