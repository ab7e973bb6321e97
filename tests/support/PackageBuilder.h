#pragma once
// Builds Custom Data package files for tests and seed corpora: header fields, members with
// action, path and data, and the ways a damaged or hostile package differs from a good one
// (a count or size that lies, a path without its NUL, raw bytes anywhere in the header).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::test {

namespace fs = std::filesystem;

struct PackageMemberSpec {
    std::int32_t action = 1;
    // Written as given; 128 bytes or more are cut to 128 and have no terminating NUL.
    std::string name;
    std::string data;
    // The size written in the directory instead of the data's length.
    std::optional<std::uint32_t> declaredSize;
};

class PackageBuilder {
public:
    // Magic "CDAT", region word 1, CUSTOM version 1, every other field zero or empty.
    PackageBuilder();

    PackageBuilder& Magic(std::string_view fourBytes);
    PackageBuilder& RegionWord(std::uint16_t value);
    PackageBuilder& CustomVersion(std::int16_t value);
    PackageBuilder& CustomVersion2(std::int16_t value);
    // Texts are cut to 128 bytes; a text of 128 bytes or more has no terminating NUL.
    PackageBuilder& TypeKeyword(std::string_view keyword);
    PackageBuilder& TypeLabels(std::string_view lang2, std::string_view other);
    PackageBuilder& Names(std::string_view lang2, std::string_view other);
    PackageBuilder& SpLevel(std::uint16_t value);
    PackageBuilder& CustomUnits(std::int16_t value);
    PackageBuilder& FpUnits(std::int16_t value);
    PackageBuilder& RvarSkipFlag(std::uint16_t value);
    // Raw bytes at `offset` of the 712-byte header (cut at its end).
    PackageBuilder& HeaderBytes(std::size_t offset, std::string_view bytes);
    // The member count written in the header instead of the number of members.
    PackageBuilder& MemberCount(std::int32_t count);

    PackageBuilder& Member(std::int32_t action, std::string_view name, std::string_view data);
    PackageBuilder& Member(PackageMemberSpec member);

    // The whole file: header, directory, member data.
    std::string Bytes() const;
    // Writes Bytes() to `path`, creating its folders.
    void WriteTo(const fs::path& path) const;

private:
    PackageBuilder& Put16(std::size_t offset, std::uint16_t value);
    PackageBuilder& PutText(std::size_t offset, std::string_view text);

    std::string header_;
    std::optional<std::int32_t> memberCount_;
    std::vector<PackageMemberSpec> members_;
};

}  // namespace tw::test
