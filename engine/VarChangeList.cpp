/*
 * Writes VarChange records in the change-list layout that VarFile::LoadChanges reads back. The
 * zero-filled buffer supplies the header and record bytes that are left unused.
 */
#include "engine/VarChangeList.h"

#include <cstdint>
#include <limits>

#include "engine/LittleEndian.h"

namespace tw {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kRecordSize = 12;

}  // namespace

std::optional<std::string> FormatChangeList(std::string_view tag, const std::vector<VarChange>& changes) {
    // More than 65535 changes cannot fit the 16-bit count field, so the list is refused.
    if (tag.size() != 4 || changes.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    std::string bytes(kHeaderSize + kRecordSize * changes.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    bytes.replace(0, tag.size(), tag);
    WriteLe16(out + 4, static_cast<uint16_t>(changes.size()));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        unsigned char* record = out + kHeaderSize + kRecordSize * i;
        WriteLe16(record, changes[i].index);
        WriteLe16(record + 2, changes[i].operation);
        // The operand's bits are stored as they are, so negative operands round-trip through
        // ReadI32.
        WriteLe32(record + 4, static_cast<uint32_t>(changes[i].operand));
    }
    return bytes;
}

}  // namespace tw
