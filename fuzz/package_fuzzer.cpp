// Feeds arbitrary bytes to the package reader as a package file: the header, then the extraction
// into a scratch work root, once as an ordinary package and once as a deletion marker queued for
// another game slot. Whatever the bytes say, nothing may appear outside the work root's CUS
// folder, every listed member must be a safe path that was written, and the result must be one of
// the package results.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/CustomDataPackage.h"
#include "FuzzSupport.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

using tw::fuzz::Check;

const fs::path& ScratchRoot() { return tw::fuzz::HarnessScratch("fuzz-package"); }

// The name under which the work root keeps a member path: its components in capitals, the way
// a member path finds an existing file whatever its letter case.
std::string FileKey(std::string_view name) {
    std::string key;
    for (const auto& component : tw::SplitRelativePath(name)) {
        for (char c : component) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        key += '\\';
    }
    return key;
}

void CheckScratch(const fs::path& packagePath, const fs::path& workRoot) {
    for (const auto& entry : fs::directory_iterator(ScratchRoot()))
        Check(entry.path() == packagePath || entry.path() == workRoot, "something appeared beside the work root");
    for (const auto& entry : fs::directory_iterator(workRoot))
        Check(entry.path().filename() == "CUS" && entry.is_directory(), "something appeared in the work root");
}

void ExtractOnce(const fs::path& packagePath, std::uint64_t fileSize, std::string_view slotType, int itemState,
                 int rvarSkipFlag) {
    const fs::path workRoot = ScratchRoot() / "work";
    fs::remove_all(workRoot);
    fs::create_directory(workRoot);

    tw::RecordingMessages messages;
    tw::CustomDataPackage package;
    package.ReportTo(messages);
    package.workRoot = workRoot;
    int result = package.Extract(packagePath, slotType, itemState, rvarSkipFlag);
    Check(result == 0 || result == tw::kPackageCannotOpen, "unexpected result");
    Check(messages.entries.size() == (result == 0 ? 0u : 1u), "a failure is said once, a success not at all");
    CheckScratch(packagePath, workRoot);

    std::uint64_t announced = 0;
    for (const auto& entry : package.directory()) announced += entry.size;
    Check(announced <= fileSize, "directory announces more than the file holds");
    Check(package.members().size() <= package.directory().size(), "more members than entries");

    // The size of the last entry written for each file, compared with what is on disk.
    std::map<std::string, std::uint32_t> sizes;
    size_t next = 0;
    for (const auto& member : package.members()) {
        Check(tw::IsMemberPath(member.name), "unsafe member listed");
        while (next < package.directory().size() && package.directory()[next].name != member.name) ++next;
        Check(next < package.directory().size(), "member not in the directory");
        sizes[FileKey(member.name)] = package.directory()[next++].size;
    }
    if (result != 0) return;
    for (const auto& member : package.members()) {
        auto file = tw::ResolveBelow(workRoot / "CUS", member.name);
        Check(file && fs::is_regular_file(*file), "listed member was not written");
        Check(fs::file_size(*file) == sizes[FileKey(member.name)], "member written with the wrong size");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path packagePath = ScratchRoot() / "package.ADD";
    tw::fuzz::WriteBytes(packagePath, data, size);

    tw::CustomDataPackage header;
    int result = header.ReadHeader(packagePath);
    Check(result == 0 || result == tw::kPackageWrongMagic, "unexpected header result");
    volatile std::size_t sink = header.TypeLabel(2).size() + header.PackageName(3).size();
    sink = sink + static_cast<std::size_t>(header.TypeCode() + header.GameMode() + header.CustomUnits() +
                                           header.FpUnits() + header.RegionWord() + header.RvarSkipFlag());
    (void)sink;

    ExtractOnce(packagePath, size, "", 1, 0);
    ExtractOnce(packagePath, size, "PLAYMODE2", 7, 1);
    tw::fuzz::EmptyFolder(ScratchRoot());
    return 0;
}
