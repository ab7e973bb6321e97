#pragma once
// An ODA archive in memory: the members of one of the media's resource archives (AUDIO.ODA,
// MOTION.ODA, ...) or of an archive a package brings, with their names, member info words and
// data.
//
// Each member refers to its data inside a shared, read-only buffer: a loaded archive keeps all
// its members' data in one buffer, in directory order. Members can be taken over from another
// archive (the merge replaces and appends members) without copying their data; the buffer lives
// as long as any archive refers to it. Write produces the canonical layout: offsets run on from
// the end of the directory, so an archive loaded and written again is the same bytes when its
// offsets were canonical to begin with.
//
// Member indexes passed to the accessors must be below MemberCount().

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <string_view>
#include <vector>

#include "engine/OdaFormat.h"

namespace tw {

class Progress;

namespace fs = std::filesystem;

class OdaArchive {
public:
    // The longest member name a directory entry holds (its field ends with a NUL byte).
    static constexpr std::size_t kMaxNameLength = oda::kNameFieldSize - 1;
    // Results of Load.
    static constexpr int kCannotOpen = -10;
    static constexpr int kNotAnArchive = -20;
    static constexpr int kOutOfMemory = -30;
    static constexpr int kCannotInflate = -40;  // a gzip file's plain content could not be written

    OdaArchive() = default;

    // Loads the archive at `path`, replacing what the object held. A gzip file is first inflated
    // in place, so that the file then holds the plain archive. 0; kCannotOpen when the file cannot
    // be opened (only a regular file is); kNotAnArchive when it is not an archive ("ODAR" magic
    // missing, also a gzip file that does not inflate) or is shorter than its directory and the
    // sum of its sizes announce; kOutOfMemory when memory for its data cannot be had;
    // kCannotInflate when a gzip file's plain content cannot be written beside it (inflateError()
    // tells why: a full disk, for example). The
    // directory's offsets are not examined: the data follow one another in directory order. After a failure
    // the object holds no members. The inflating (see GzipFile) and the member data read are added
    // to the total of `progress` and advanced as they go.
    int Load(const fs::path& path, Progress* progress = nullptr);

    // Why the last Load gave kCannotInflate.
    const std::error_code& inflateError() const { return inflateError_; }

    std::size_t MemberCount() const { return members_.size(); }
    // The name up to its NUL byte (all 128 bytes of the field when it holds none). The view is
    // valid until the member is changed.
    std::string_view MemberName(std::size_t i) const;
    // Replaces the name of member i. False, changing nothing, for a name longer than
    // kMaxNameLength or one that holds a NUL byte.
    bool SetMemberName(std::size_t i, std::string_view name);
    uint32_t MemberSize(std::size_t i) const { return static_cast<uint32_t>(members_[i].data.size()); }
    uint32_t MemberInfo(std::size_t i) const { return members_[i].info; }
    // The member's data; for a loaded archive it starts after the data of the members before it,
    // whatever the directory's offsets said.
    std::span<const unsigned char> MemberData(std::size_t i) const { return members_[i].data; }

    // Member i becomes a copy of member j of `source`: info, name and data.
    void ReplaceMember(std::size_t i, const OdaArchive& source, std::size_t j);
    // Appends a copy of member j of `source`.
    void AppendMember(const OdaArchive& source, std::size_t j);
    // Appends a new member with a copy of `data`. False, changing nothing, for a name that
    // SetMemberName would refuse or data larger than a 32-bit size.
    bool AppendMember(std::string_view name, uint32_t info, std::span<const unsigned char> data);

    // Writes the archive to `path` (created or truncated): header ("ODAR", 0, 3, count, 144, zero
    // bytes), the directory with offsets from the end of the directory on and reserved words 0,
    // then each member's data. The bytes to write are added to the total of `progress` and
    // advanced as each member goes out. 0; -10 when the file cannot be created; -1 when the archive
    // would not fit the format's 32-bit offsets or writing fails (the partial file is removed then).
    int Write(const fs::path& path, Progress* progress = nullptr) const;
    // Writes the directory-only form of the archive: the same header and entries, every size 0,
    // every offset at the end of the directory, and no data. Results as Write.
    int WriteDirectoryOnly(const fs::path& path) const;

private:
    std::error_code inflateError_;
    struct Member {
        uint32_t info = 0;
        // The name field as read or set: the name, a NUL byte and whatever followed it.
        std::array<char, oda::kNameFieldSize> name{};
        std::span<const unsigned char> data;
        // Keeps `data` alive.
        std::shared_ptr<const unsigned char[]> storage;
    };

    int LoadPlain(const fs::path& path, Progress* progress);
    int WriteLayout(const fs::path& path, bool withData, Progress* progress) const;

    std::vector<Member> members_;
};

}  // namespace tw
