// Feeds arbitrary bytes to the installation engine as a package file: Extract, RunActions and
// FinishArchives against a small media in a scratch folder, once as an ordinary package installed
// twice in one write, and once as a deletion marker queued for another game slot. Whatever the
// bytes say, nothing may appear outside the work root, the media must stay exactly as it was,
// every listed deletion must name a file the media holds, and every result must be one the
// engine documents.
//
// The media holds, below ZEPH-Q\MW\DATA\P\: AUDIO.ODA and MOTION.ODA (gzip) with members "m1",
// "m2", "game2\voice_dx2.wav"; LED.ODA and DYNAUDIO.ODA (plain) with "m1", "m2"; HDDYNAUD.ODA
// (gzip, directory only). Below ZEPH-Q\APP\DATA\P\: GVAR, RVAR, FVAR. Also ZEPH-Q\APP\X.DAT and
// ZEPH-Q\APP\GAME\STTFF1.DAT, and an archive of another name, ZEPH-Q\EXTRA\OTHER.ODA (gzip).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CustomDataPackage.h"
#include "engine/GzipFile.h"
#include "engine/VarFile.h"
#include "FuzzSupport.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

using tw::fuzz::Check;
using tw::fuzz::Snapshot;

const fs::path& ScratchRoot() { return tw::fuzz::HarnessScratch("fuzz-install"); }

// Where the media and the work root lie: two levels below the scratch root, so that a path that
// climbs out of either lands where the checks see it.
fs::path Level() { return ScratchRoot() / "x" / "y"; }
fs::path MediaRoot() { return Level() / "media"; }
fs::path WorkRoot() { return Level() / "work"; }
fs::path PackagePath() { return ScratchRoot() / "package.ADD"; }

void WriteBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    tw::fuzz::WriteBytes(path, bytes);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// An archive in the layout the engine writes.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& members, bool withData) {
    std::string bytes(64 + 144 * members.size(), '\0');
    bytes.replace(0, 4, "ODAR");
    bytes[6] = 3;
    Put32(bytes, 8, static_cast<std::uint32_t>(members.size()));
    Put32(bytes, 12, 144);
    auto offset = static_cast<std::uint32_t>(bytes.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t at = 64 + 144 * i;
        const auto size = withData ? static_cast<std::uint32_t>(members[i].second.size()) : 0u;
        bytes.replace(at + 4, members[i].first.size(), members[i].first);
        Put32(bytes, at + 132, offset);
        Put32(bytes, at + 136, size);
        offset += size;
    }
    for (const auto& member : members) {
        if (withData) bytes += member.second;
    }
    return bytes;
}

void WriteArchive(const fs::path& path, const std::string& bytes, bool gzip) {
    WriteBytes(path, bytes);
    if (!gzip) return;
    tw::GzipFile compressor;
    fs::path gzPath;
    Check(compressor.Compress(path, gzPath), "template archive not compressed");
    fs::rename(gzPath, path);
}

void WriteVarFile(const fs::path& path, int count, const char* tag, bool scrambled) {
    fs::create_directories(path.parent_path());
    tw::VarFile file(count);
    file.LoadScrambled(path);  // missing: all zero, and the path to save to
    for (int i = 0; i < count; ++i) file.SetValue(i, 1000 + i);
    Check(file.Save(tag, scrambled) == 0, "template variable file not written");
}

void MakeMedia(const fs::path& root) {
    const fs::path archives = root / "ZEPH-Q" / "MW" / "DATA" / "P";
    const std::vector<std::pair<std::string, std::string>> members = {
        {"m1", "media one"}, {"m2", "media two"}, {"game2\\voice_dx2.wav", "slot two"}};
    WriteArchive(archives / "AUDIO.ODA", Archive(members, true), true);
    WriteArchive(archives / "MOTION.ODA", Archive(members, true), true);
    WriteArchive(archives / "LED.ODA", Archive({members[0], members[1]}, true), false);
    WriteArchive(archives / "DYNAUDIO.ODA", Archive({members[0], members[1]}, true), false);
    WriteArchive(archives / "HDDYNAUD.ODA", Archive({members[0], members[1]}, false), true);
    WriteArchive(root / "ZEPH-Q" / "EXTRA" / "OTHER.ODA", Archive(members, true), true);
    const fs::path vars = root / "ZEPH-Q" / "APP" / "DATA" / "P";
    WriteVarFile(vars / "GVAR", 128, "GVAR", true);
    WriteVarFile(vars / "RVAR", 32, "RVAR", true);
    WriteVarFile(vars / "FVAR", 64, "FVAR", false);
    WriteBytes(root / "ZEPH-Q" / "APP" / "X.DAT", "x");
    WriteBytes(root / "ZEPH-Q" / "APP" / "GAME" / "STTFF1.DAT", "slot two");
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

void CheckScratch() {
    Check(Names(ScratchRoot()) == std::set<std::string>{"package.ADD", "x"}, "something beside the scratch folders");
    Check(Names(ScratchRoot() / "x") == std::set<std::string>{"y"}, "something beside the media's folder");
    Check(Names(Level()) == std::set<std::string>{"media", "work"}, "something beside the media and the work root");
    Check(Names(WorkRoot()) == std::set<std::string>{"CUS", "DYN", "FP", "HDYN", "LED", "MTN", "ODA", "SND", "VAR"},
          "something beside the work folders");
}

// One write: the package installed `times` times, then the archives finished.
void InstallOnce(std::string_view slotType, int itemState, int rvarSkipFlag, int times) {
    fs::remove_all(WorkRoot());
    tw::RecordingMessages messages;
    tw::CustomDataPackage engine;
    engine.ReportTo(messages);
    engine.PrepareWorkFolders(WorkRoot());
    engine.mediaRoot = MediaRoot();
    for (int i = 0; i < times; ++i) {
        const int extracted = engine.Extract(PackagePath(), slotType, itemState, rvarSkipFlag);
        Check(extracted == 0 || extracted == tw::kPackageCannotOpen, "unexpected Extract result");
        Check(extracted == 0 || !messages.entries.empty(), "Extract failed without a message");
        const int ran = engine.RunActions();
        Check(ran == 0 || ran == -1, "unexpected RunActions result");
        Check(ran == 0 || !messages.entries.empty(), "RunActions failed without a message");
        if (extracted != 0) Check(ran == 0, "RunActions acted after a failed Extract");
        if (ran != 0) break;
    }
    const std::size_t before = messages.entries.size();
    const int finished = engine.FinishArchives();
    Check(finished == 0 || (finished == -1 && messages.entries.size() > before), "unexpected FinishArchives result");

    std::set<std::string> keys;
    for (const std::string& path : engine.MediaDeletions()) {
        Check(tw::IsSafeRelativePath(path), "unsafe deletion listed");
        auto file = tw::ResolveBelow(MediaRoot(), path);
        Check(file && fs::is_regular_file(*file), "deletion of a file the media does not hold");
        Check(keys.insert(fs::weakly_canonical(*file).string()).second, "deletion listed twice");
    }
    CheckScratch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The media is made once and written out anew for every input, into a scratch folder emptied
    // before and after each input.
    static const std::map<std::string, std::string> media = [] {
        MakeMedia(MediaRoot());
        auto files = Snapshot(MediaRoot());
        tw::fuzz::EmptyFolder(ScratchRoot());
        return files;
    }();
    for (const auto& [name, bytes] : media) {
        if (name.ends_with('/'))
            fs::create_directories(MediaRoot() / name);
        else
            WriteBytes(MediaRoot() / name, bytes);
    }
    WriteBytes(PackagePath(), std::string_view(reinterpret_cast<const char*>(data), size));

    InstallOnce("", 1, 0, 2);
    InstallOnce("PLAYMODE2", 7, 1, 1);
    Check(Snapshot(MediaRoot()) == media, "the media changed");
    tw::fuzz::EmptyFolder(ScratchRoot());
    return 0;
}
