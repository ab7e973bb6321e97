/*
 * Writes an archive in the canonical layout. WriteLayout checks that the whole file fits 32-bit
 * offsets, builds the header and directory in one zeroed buffer, then streams each member's data
 * in pieces. The directory-only form gives every entry size 0, so all offsets point at the end of
 * the directory.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <system_error>

#include "engine/LittleEndian.h"
#include "engine/OdaArchive.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr int kGeneralFailure = -1;
constexpr int kCannotCreate = -10;

// Bytes not set here, through to byte 63, keep the zeros of the buffer the caller filled.
void PutHeader(unsigned char* header, uint32_t count) {
    std::memcpy(header, oda::kMagic, sizeof oda::kMagic);
    WriteLe16(header + oda::kHeaderWord4, 0);
    WriteLe16(header + oda::kHeaderWord6, oda::kWord6Value);
    WriteLe32(header + oda::kHeaderCount, count);
    WriteLe32(header + oda::kHeaderEntrySize, static_cast<uint32_t>(oda::kEntrySize));
}

}  // namespace

int OdaArchive::Write(const fs::path& path, Progress* progress) const { return WriteLayout(path, true, progress); }

int OdaArchive::WriteDirectoryOnly(const fs::path& path) const { return WriteLayout(path, false, nullptr); }

int OdaArchive::WriteLayout(const fs::path& path, bool withData, Progress* progress) const {
    // For example, 3 members give 64 + 3 × 144 = 496.
    const uint64_t dataStart = oda::DataStart(members_.size());
    uint64_t end = dataStart;
    if (withData) {
        for (const Member& member : members_) end += member.data.size();
    }
    // When `end` fits in 32 bits, every offset written below fits too. Without data, `end` is just
    // the size of the header and directory.
    if (end > std::numeric_limits<uint32_t>::max()) return kGeneralFailure;

    // Header and directory are built in memory and go out in one piece.
    std::vector<unsigned char> head(static_cast<std::size_t>(dataStart), 0);
    PutHeader(head.data(), static_cast<uint32_t>(members_.size()));
    uint64_t offset = dataStart;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& member = members_[i];
        // Entry i begins where a directory of i entries would end: 64 + 144 × i.
        unsigned char* entry = head.data() + oda::DataStart(i);
        // In the directory-only form every size is 0, so `offset` never moves and each entry
        // points at dataStart.
        const auto size = withData ? static_cast<uint32_t>(member.data.size()) : uint32_t{0};
        WriteLe32(entry + oda::kEntryInfo, member.info);
        std::memcpy(entry + oda::kEntryName, member.name.data(), oda::kNameFieldSize);
        WriteLe32(entry + oda::kEntryOffset, static_cast<uint32_t>(offset));
        WriteLe32(entry + oda::kEntryDataSize, size);
        offset += size;
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return kCannotCreate;
    // Only the member data is counted as progress, not the header and directory.
    AddToTotal(progress, end - dataStart);
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (!withData) continue;
        // In pieces, so that a large member reports as it goes out.
        const std::span<const unsigned char> data = members_[i].data;
        for (std::size_t done = 0; done < data.size();) {
            const std::size_t piece = std::min<std::size_t>(data.size() - done, oda::kProgressPiece);
            file.write(reinterpret_cast<const char*>(data.data() + done), static_cast<std::streamsize>(piece));
            done += piece;
            Advance(progress, piece);
        }
    }
    file.close();
    // A failed write sets the stream's fail state, and it is still set after close. So any
    // failure, from the first write through close, is caught here and the partial file is deleted.
    if (file.fail()) {
        std::error_code ignored;
        fs::remove(path, ignored);
        return kGeneralFailure;
    }
    return 0;
}

}  // namespace tw
