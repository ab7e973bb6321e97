#pragma once
// Writing Custom Data package files (*.ADD, and the deletion marker files): the 712-byte header,
// the member directory and the members' data, in the layout CustomDataPackage reads. Used to
// author packages; the installation never writes one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

// The header fields a package author chooses. Texts are the 8-bit bytes to store (Shift_JIS for
// the language-2 texts, Windows-1252 for the others; see platform/TextEncoding.h).
struct PackageHeaderFields {
    uint16_t regionWord = 0;
    int16_t customVersion = 0;
    int16_t customVersion2 = 0;
    std::string typeKeyword;
    std::string typeLabelLang2;
    std::string typeLabelOther;
    std::string nameLang2;
    std::string nameOther;
    uint16_t spLevel = 0;
    int16_t customUnits = 0;
    int16_t fpUnits = 0;
    uint16_t rvarSkipFlag = 0;
};

// One member: its action code, its path relative to the media root (backslash-separated) and its
// data.
struct PackageMemberContent {
    int32_t action = 0;
    std::string name;
    std::string data;
};

// Results of WritePackageFile besides 0.
inline constexpr int kPackageRefused = -1;      // see FitsPackageText and IsMemberPath
inline constexpr int kPackageCannotWrite = -10;

// True when `text` fits a 128-byte text field with its terminating NUL and holds no NUL.
bool FitsPackageText(std::string_view text);

// Writes the package to `path`, replacing the file whole only once the new one is complete.
// kPackageRefused, writing nothing, when a header text does not fit, a member name does not fit or
// is not a member path (engine/PackageDirectory.h), or the members' sizes or count exceed the
// format's; kPackageCannotWrite when the file cannot be written.
int WritePackageFile(const fs::path& path, const PackageHeaderFields& header,
                     const std::vector<PackageMemberContent>& members);

}  // namespace tw
