#pragma once
// A Custom Data package file (*.ADD, and the deletion marker files, which share the format) and
// the installation engine that carries out its members.
//
// The file, little-endian throughout: a 712-byte header ("CDAT", region and version words, the
// member count, the type keyword, two type labels and two names of 128 bytes each, the unit
// counts), a directory of 144-byte entries (action, member path, size), then the data of each
// member in directory order. Header texts are 8-bit bytes (Shift_JIS or Windows-1252) and are
// handed out as they are stored.
//
// This file declares the package side: reading the header and extracting the members into the
// CUS folder below the work root. Member paths come from the file and are untrusted: a package
// whose directory names anything outside its work folder, or announces more than the file holds,
// is refused whole before anything is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PackageDirectory.h"

namespace tw {

namespace fs = std::filesystem;

inline constexpr std::size_t kPackageHeaderSize = 712;

// Results of the package operations (0 is success).
inline constexpr int kPackageCannotOpen = -10;
inline constexpr int kPackageWrongMagic = -13;

// A member that was extracted, and what the engine is to do with it.
struct PackageMember {
    std::string name;
    std::int32_t action = 0;
    bool operator==(const PackageMember&) const = default;
};

class CustomDataPackage {
public:
    using Header = std::array<unsigned char, kPackageHeaderSize>;

    // Header all zero, no directory, no members.
    CustomDataPackage() = default;

    // Reads the header of the package file at `path`. 0; kPackageCannotOpen for an empty path or a
    // file that cannot be opened (the header is left as it was); kPackageWrongMagic when the file
    // does not start with "CDAT" or is shorter than a header. The bytes read stay in the header
    // either way, and the part of the header the file does not hold is zero.
    int ReadHeader(const fs::path& path);

    // Header fields.
    int TypeCode() const;
    // 1 to 3 for the game-mode keywords, else 0; follows the slot override of Extract.
    int GameMode() const;
    // The label and name for language index 2, or the other ones for any other index.
    std::string TypeLabel(int languageIndex) const;
    std::string PackageName(int languageIndex) const;
    int CustomUnits() const;
    int FpUnits() const;
    std::uint16_t RegionWord() const;
    std::int16_t CustomVersion() const;
    std::int16_t CustomVersion2() const;
    std::int32_t MemberCount() const;
    std::uint16_t SpLevel() const;
    std::uint16_t RvarSkipFlag() const;
    std::string TypeKeyword() const;

    // Extracts every member of the package at `packagePath` to workRoot/CUS/<member path>,
    // replacing files of the same path, and lists the members extracted.
    //  - `slotType`: the type keyword of the slot the item occupies. A "PLAYMODE" slot type that
    //    differs from the package's keyword replaces the keyword in memory, so GameMode() gives
    //    the slot's game mode.
    //  - `itemState` 7 (a queued deletion marker) with such a replacement, and a nonzero
    //    `rvarSkipFlag`, passes over the members whose path ends in "RVAR".
    // 0, or kPackageCannotOpen when the package cannot be read, is not a package, is refused (an
    // unsafe or empty member path, a directory or member data the file does not hold: "This
    // Custom Data is invalid." is shown and nothing is extracted), or a member file cannot be
    // written (the members done before it stay listed). Every call starts with an empty member
    // list, so a failed call leaves nothing of an earlier package to act upon.
    int Extract(const fs::path& packagePath, std::string_view slotType, int itemState, int rvarSkipFlag);

    const Header& header() const { return header_; }
    // The directory of the package last extracted.
    const std::vector<PackageDirectoryEntry>& directory() const { return directory_; }
    // The members extracted by the last Extract, in directory order.
    const std::vector<PackageMember>& members() const { return members_; }

    // The folder the engine works in; Extract writes below its CUS folder and fails while it is
    // empty.
    fs::path workRoot;

private:
    std::string HeaderText(std::size_t offset) const;
    // Puts a game-mode slot type in place of the type keyword; true when it did.
    bool OverrideTypeKeyword(std::string_view slotType);

    Header header_{};
    std::vector<PackageDirectoryEntry> directory_;
    std::vector<PackageMember> members_;
};

}  // namespace tw
