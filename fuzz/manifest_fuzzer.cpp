// The input as a package manifest, as `pack` reads one: ParsePackageManifest, and for a manifest it
// takes, BuildPackageMembers (sources read from a folder that holds "a.txt" and "b.bin") and
// WritePackageFile. A manifest the parser takes must make a package the format holds, and the
// package must read back with the manifest's header, members, archive entries and change records.
// A refused manifest must say why, on a line it has.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/InspectParts.h"
#include "cli/PackageManifest.h"
#include "engine/CustomDataPackage.h"
#include "engine/OdaArchive.h"
#include "engine/PackageDirectory.h"
#include "engine/PackageWriter.h"
#include "FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

// Sources named with a '/' could reach any file of the machine: such a manifest is only parsed.
bool SourcesStayInFolder(const tw::cli::PackageManifest& manifest) {
    // A source that is not a file carries its data inline and always passes; a file source passes
    // only while its name holds no '/', so "a.txt" passes and "sub/a.txt" does not.
    auto inFolder = [](const tw::cli::DataSource& source) {
        return source.kind != tw::cli::DataSource::Kind::File || source.value.find('/') == std::string::npos;
    };
    // Each member's own source and every archive entry's source are checked, and the first one
    // that fails refuses the whole manifest.
    for (const auto& member : manifest.members) {
        if (!inFolder(member.source)) return false;
        for (const auto& entry : member.entries)
            if (!inFolder(entry.source)) return false;
    }
    return true;
}

// Gives the bytes a source stands for: a file source is read from `folder`, any other kind is its
// own value taken as the data.
std::string SourceData(const tw::cli::DataSource& source, const fs::path& folder) {
    return source.kind == tw::cli::DataSource::Kind::File ? tw::fuzz::ReadBytes(folder / source.value) : source.value;
}

// Each header accessor is compared with its manifest field; language 2 maps to the Lang2 fields
// and language 3 to the Other fields for both the type label and the package name.
void CheckHeader(const tw::CustomDataPackage& package, const tw::PackageHeaderFields& header) {
    Check(package.RegionWord() == header.regionWord && package.CustomVersion() == header.customVersion &&
              package.CustomVersion2() == header.customVersion2 && package.SpLevel() == header.spLevel &&
              package.CustomUnits() == header.customUnits && package.FpUnits() == header.fpUnits &&
              package.RvarSkipFlag() == header.rvarSkipFlag,
          "the package holds the manifest's header numbers");
    Check(package.TypeKeyword() == header.typeKeyword && package.TypeLabel(2) == header.typeLabelLang2 &&
              package.TypeLabel(3) == header.typeLabelOther && package.PackageName(2) == header.nameLang2 &&
              package.PackageName(3) == header.nameOther,
          "the package holds the manifest's header texts");
}

// Where the harness works: the sources, the scratch folder of the build, and the package made.
struct Folders {
    // `sources` holds a.txt and b.bin, `work` is handed to the build and the archive loader as
    // scratch, and `package` is the single output file that every input overwrites.
    fs::path sources, work, package;
};

// Entry i of the manifest must be member i of the loaded archive, with its name, info and data
// unchanged.
void CheckArchive(const std::string& bytes, const tw::cli::ManifestMember& member, const Folders& folders) {
    tw::OdaArchive archive;
    Check(tw::cli::LoadArchiveBytes(bytes, folders.work, archive), "a described archive loads");
    Check(archive.MemberCount() == member.entries.size(), "the archive holds every entry");
    for (size_t i = 0; i < member.entries.size(); ++i) {
        const auto& entry = member.entries[i];
        const auto data = archive.MemberData(i);
        const std::string expected = SourceData(entry.source, folders.sources);
        Check(archive.MemberName(i) == entry.name && archive.MemberInfo(i) == entry.info, "an entry keeps its name and info");
        Check(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()) == expected,
              "an entry keeps its data");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // This runs once per process, so every input finds the same two sources.
    static const Folders folders = [] {
        const fs::path scratch = tw::fuzz::HarnessScratch("fuzz-manifest");
        Folders made{scratch / "sources", scratch / "work", scratch / "OUT.ADD"};
        fs::create_directory(made.sources);
        fs::create_directory(made.work);
        tw::fuzz::WriteBytes(made.sources / "a.txt", "alpha\n");
        // The explicit length of 4 is needed because the bytes contain a NUL, where a view built
        // from the bare literal would stop.
        tw::fuzz::WriteBytes(made.sources / "b.bin", std::string_view("\x1F\x8B\0\xFF", 4));
        return made;
    }();
    const std::string_view text = tw::fuzz::AsText(data, size);
    tw::cli::ManifestError error;
    const auto manifest = tw::cli::ParsePackageManifest(text, error);
    if (!manifest) {
        Check(!error.message.empty(), "a refused manifest says why");
        // A text with n line feeds has n + 1 lines, so for "a\nb" the reported line may be 0, 1 or
        // 2.
        Check(error.line >= 0 && static_cast<size_t>(error.line) <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
              "the fault is on a line of the manifest");
        return 0;
    }
    // Such manifests are parsed but never built, so no input can make the harness read files
    // outside the sources folder.
    if (!SourcesStayInFolder(*manifest)) return 0;

    auto members = tw::cli::BuildPackageMembers(*manifest, folders.sources, folders.work, error);
    if (!members) {
        Check(!error.message.empty() && error.line > 0, "a member that cannot be built says why, and where");
        return 0;
    }
    Check(members->size() == manifest->members.size(), "every member is built");
    const fs::path& output = folders.package;
    // Any manifest that both parses and builds must be writable; a failure here means the parser
    // accepted something the writer cannot hold.
    Check(tw::WritePackageFile(output, manifest->header, *members) == 0, "what the manifest describes can be written");

    tw::CustomDataPackage package;
    Check(package.ReadHeader(output) == 0, "the package's header reads");
    CheckHeader(package, manifest->header);
    Check(package.MemberCount() == static_cast<int32_t>(members->size()), "the package counts every member");

    // The reads in the loop continue from where ReadPackageDirectory leaves the stream, so each
    // member's data is taken in directory order.
    std::ifstream file(output, std::ios::binary);
    file.seekg(tw::kPackageHeaderSize);
    std::vector<tw::PackageDirectoryEntry> directory;
    // The directory reader is bounded by the bytes after the header and by the member count
    // already checked against the built members.
    Check(tw::ReadPackageDirectory(file, fs::file_size(output) - tw::kPackageHeaderSize, package.MemberCount(), directory),
          "the package's directory reads");
    for (size_t i = 0; i < directory.size(); ++i) {
        // Indexing manifest->members by directory position relies on the count check above, which
        // ties the directory's length to the number of members.
        const auto& member = manifest->members[i];
        const std::string& built = (*members)[i].data;
        Check(directory[i].action == member.action && directory[i].name == member.path && directory[i].size == built.size(),
              "the directory lists the member as described");
        std::string stored(built.size(), '\0');
        file.read(stored.data(), static_cast<std::streamsize>(stored.size()));
        Check(stored == built, "the package holds the member's data");
        // Beyond the stored bytes, each form is checked against what it was built from: raw data
        // against its source, an archive entry by entry, a change list by its records.
        switch (member.form) {
            case tw::cli::ManifestMember::Form::Data:
                Check(built == SourceData(member.source, folders.sources), "a member holds its source");
                break;
            case tw::cli::ManifestMember::Form::Archive: CheckArchive(built, member, folders); break;
            case tw::cli::ManifestMember::Form::Changes:
                // A change member must be recognised as a change list, begin with the member's
                // tag, and yield exactly the described records.
                Check(tw::cli::IsChangeList(built) && built.starts_with(member.tag) &&
                          tw::cli::ChangeRecords(built) == member.changes,
                      "a change list holds the described records");
                break;
        }
    }
    return 0;
}
