#pragma once
// The package manifest: a text a person writes to describe a Custom Data package, which `pack`
// turns into the package file. UTF-8, one statement per line, '#' comments:
//
//   regionWord 3                 header fields, each once; regionWord, customVersion and
//   customVersion 2              typeKeyword must be given, the others default to 0 or empty
//   typeKeyword DANCE
//   nameLang2 "ダンス"            language-2 texts are stored in Shift_JIS, the others in
//   nameOther "Sample Dance"     Windows-1252; at most 127 bytes each
//   member copy ZEPH-Q\MW\DATA\C\DANCE.TXT file dance.txt
//   member merge ZEPH-Q\MW\DATA\P\AUDIO.ODA archive
//     entry dance\music.snd file music.snd info 0x10002
//   member gvar ZEPH-Q\APP\DATA\P\GVAR changes
//     or 40 0x20
//
// See the README for the whole format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/VarFile.h"

namespace tw::cli {

namespace fs = std::filesystem;

// Where the data of a member or of an archive entry comes from.
struct DataSource {
    enum class Kind { None, File, Text };
    Kind kind = Kind::None;
    std::string value;  // the file's path as written (UTF-8, relative to the manifest), or the text
};

// A member of an archive described in the manifest.
struct ManifestEntry {
    int line = 0;
    std::string name;
    uint32_t info = 0;
    DataSource source;
};

struct ManifestMember {
    enum class Form { Data, Archive, Changes };
    int line = 0;
    int32_t action = 0;
    std::string path;
    Form form = Form::Data;
    DataSource source;                   // Form::Data
    std::vector<ManifestEntry> entries;  // Form::Archive
    std::string tag;                     // Form::Changes
    std::vector<VarChange> changes;      // Form::Changes
};

struct PackageManifest {
    PackageHeaderFields header;  // texts in their stored encoding
    std::vector<ManifestMember> members;
};

// A fault in a manifest; line 0 for one that belongs to no line.
struct ManifestError {
    int line = 0;
    std::string message;
};

// Reads a manifest. Nothing, with `error` set to the first fault, when it is not well formed.
std::optional<PackageManifest> ParsePackageManifest(std::string_view text, ManifestError& error);

// The members' contents: source files read relative to `baseFolder`, archives and change lists
// built (archives on their way through `scratch`). Nothing, with `error` set, when a source
// cannot be read or an archive cannot be built.
std::optional<std::vector<PackageMemberContent>> BuildPackageMembers(const PackageManifest& manifest,
                                                                     const fs::path& baseFolder,
                                                                     const fs::path& scratch, ManifestError& error);

// Reads the manifest at `manifestPath` and writes its package to `outputPath`. True, or false
// with `error` telling why ("MANIFEST:LINE: message" for a fault of the manifest).
bool PackManifest(const fs::path& manifestPath, const fs::path& outputPath, std::string& error);

}  // namespace tw::cli
