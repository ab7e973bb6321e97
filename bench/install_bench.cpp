// Measures the installation engine on a write of realistic size: a media whose five archives hold
// 32 MiB together (AUDIO.ODA, MOTION.ODA and LED.ODA gzip-compressed, DYNAUDIO.ODA plain,
// HDDYNAUD.ODA directory only) and ten packages that merge members into them, copy member files
// and change the variable files; two of them are game packages placed in slots 2 and 3.
//
// The engine (Extract and RunActions of each package, then FinishArchives) runs in a child process
// of this program, which reports its time and its peak resident memory (VmHWM). Beside it stands
// the floor measured in the same run: the gzip command inflating the media's compressed archives
// and compressing the merged ones. Targets: engine time within 1.3x of the floor; peak memory at
// most three times the largest archive plus 30 MiB.
//
// Usage: install_bench [runs] (default 3)
//        install_bench --engine-run <folder>   (the child: one engine run on a prepared folder)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CustomDataPackage.h"
#include "platform/Messages.h"
#include "support/ArchiveBuilder.h"
#include "support/InstallFixture.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tw::test::ArchiveMember;

constexpr std::size_t kMiB = 1u << 20;

struct MediaArchive {
    const char* name;
    std::size_t bytes;
    bool gzip;
};
// 32 MiB together; HDDYNAUD.ODA is the directory of DYNAUDIO.ODA.
constexpr MediaArchive kArchives[] = {
    {"AUDIO.ODA", 14 * kMiB, true},
    {"MOTION.ODA", 8 * kMiB, true},
    {"LED.ODA", 2 * kMiB, true},
    {"DYNAUDIO.ODA", 8 * kMiB, false},
};
constexpr const char* kCompressedOnMedia[] = {"AUDIO.ODA", "MOTION.ODA", "LED.ODA", "HDDYNAUD.ODA"};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "install_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) Fail("command failed: " + command);
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in KiB, or -1 where there is none.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

// ---- The child: one engine run ----

int EngineRun(const fs::path& folder) {
    const long baseline = StatusKiB("VmHWM");
    tw::RecordingMessages messages;
    std::ifstream manifest(folder / "packages.txt");
    std::vector<std::pair<std::string, std::string>> packages;  // file, slot type
    for (std::string file, slot; manifest >> file >> slot;) packages.emplace_back(file, slot == "-" ? "" : slot);

    const auto start = Clock::now();
    tw::CustomDataPackage engine;
    engine.ReportTo(messages);
    engine.PrepareWorkFolders(folder / "work");
    engine.mediaRoot = folder / "media";
    for (const auto& [file, slot] : packages) {
        if (engine.Extract(folder / "packages" / file, slot, 1, 0) != 0) Fail("Extract failed: " + file);
        if (engine.RunActions() != 0) Fail("RunActions failed: " + file);
    }
    if (engine.FinishArchives() != 0) Fail("FinishArchives failed");
    const double ms = MsSince(start);
    if (!messages.entries.empty()) Fail("the engine showed a message: " + messages.entries.front().text);

    std::ofstream result(folder / "result.txt");
    result << ms << ' ' << StatusKiB("VmHWM") << ' ' << baseline << '\n';
    return 0;
}

// ---- The parent: fixture, runs, floor ----

// Members of a package archive: replacements for two of the media archive's members and two new
// members, with names for the game slots in a game package.
std::vector<ArchiveMember> PackageArchive(const std::vector<ArchiveMember>& media, int package, bool game) {
    std::vector<ArchiveMember> members;
    const uint32_t seed = 1000u + static_cast<uint32_t>(package);
    for (std::size_t k = 0; k < 2; ++k) {
        const ArchiveMember& old = media[(static_cast<std::size_t>(package) * 2 + k) % media.size()];
        members.push_back({old.name, tw::test::PcmTone(std::min<std::size_t>(old.data.size(), 256 * 1024), seed + k),
                           old.memberInfo});
    }
    const std::string prefix = game ? "GAME1\\Voice_DX0_" : "pkg\\p" + std::to_string(package) + "_";
    members.push_back({prefix + "a.pcm", tw::test::PcmTone(200 * 1024, seed + 7), 1});
    members.push_back({prefix + "b.mtn", tw::test::MotionTable(150 * 1024, seed + 8), 2});
    return members;
}

struct Fixture {
    fs::path folder;
    std::size_t largestArchive = 0;
};

void Prepare(const fs::path& folder, Fixture& fixture) {
    fixture.folder = folder;
    const fs::path media = folder / "media";
    tw::test::MediaContent content;
    content.gvar = tw::test::VarValues(128, 5, 1);
    tw::test::WriteMedia(media, content);
    tw::test::WriteFile(tw::test::VarPathBelow(media, "RVAR"), tw::test::ScrambledVarImage("RVAR", tw::test::VarValues(32, 1, 1)));
    tw::test::WriteFile(tw::test::VarPathBelow(media, "FVAR"), tw::test::PlainVarImage("FVAR", tw::test::VarValues(64, 2, 2)));

    std::vector<std::vector<ArchiveMember>> contents;
    uint32_t seed = 1;
    for (const MediaArchive& archive : kArchives) {
        contents.push_back(tw::test::SampleMembers(archive.bytes, seed++));
        tw::test::WriteArchiveBelow(media, archive.name, contents.back(), archive.gzip);
        fixture.largestArchive = std::max(fixture.largestArchive, tw::test::MakeOdaArchive(contents.back()).size());
    }
    tw::test::WriteFile(tw::test::ArchivePathBelow(media, "HDDYNAUD.ODA"),
                        tw::test::MakeGzip(tw::test::MakeDirectoryOnlyArchive(contents[3])));

    // Ten packages; each merges into one to three archives, copies two files and changes a
    // variable file. Packages 3 and 7 are game packages for slots 2 and 3.
    std::ofstream manifest(folder / "packages.txt");
    for (int p = 0; p < 10; ++p) {
        const bool game = p == 3 || p == 7;
        tw::test::PackageBuilder package;
        package.TypeKeyword(game ? "PLAYMODE1" : "GSOUND");
        for (std::size_t a = 0; a < std::size(kArchives); ++a) {
            if ((p + a) % 3 != 0 && !(game && a < 2)) continue;
            package.Member(2, std::string("ZEPH-Q\\MW\\DATA\\P\\") + kArchives[a].name,
                           tw::test::MakeOdaArchive(PackageArchive(contents[a], p, game)));
        }
        const std::string folderName = "ZEPH-Q\\APP\\DATA\\CUSTOM" + std::to_string(p) + "\\";
        package.Member(1, folderName + "DATA.BIN", tw::test::RandomBytes(120 * 1024, 50u + p));
        package.Member(game ? 4 : 1, folderName + "STTFF0.DAT", tw::test::MotionTable(60 * 1024, 60u + p));
        package.Member(13 + p % 3, std::string("ZEPH-Q\\APP\\DATA\\P\\") + (p % 3 == 0 ? "FVAR" : p % 3 == 1 ? "GVAR" : "RVAR"),
                       tw::test::ChangeListImage("GCFG", {{static_cast<uint16_t>(p), 1, p}, {1, 6, 0x100}}));
        std::string file(1, 'P');
        file += std::to_string(p) + ".ADD";
        package.WriteTo(folder / "packages" / file);
        manifest << file << ' ' << (p == 3 ? "PLAYMODE2" : p == 7 ? "PLAYMODE3" : "-") << '\n';
    }
}

struct EngineFigures {
    double ms;
    long peakKiB;
    long baselineKiB;
};

EngineFigures RunEngine(const fs::path& self, const Fixture& fixture) {
    fs::remove_all(fixture.folder / "work");
    fs::remove(fixture.folder / "result.txt");
    Shell(Quoted(self) + " --engine-run " + Quoted(fixture.folder));
    std::ifstream result(fixture.folder / "result.txt");
    EngineFigures figures{};
    if (!(result >> figures.ms >> figures.peakKiB >> figures.baselineKiB)) Fail("no result from the engine run");
    return figures;
}

// The gzip command doing the floor's work: inflating the media's compressed archives and
// compressing the merged ones (taken, inflated, from the last engine run's staging folder).
double GzipFloorMs(const Fixture& fixture) {
    const fs::path floor = fixture.folder / "floor";
    fs::create_directories(floor);
    const fs::path staged = fixture.folder / "work/FP/ZEPH-Q/MW/DATA/P";
    std::string inflate, compress;
    for (const char* name : kCompressedOnMedia) {
        const fs::path merged = floor / (std::string(name) + ".merged");
        tw::test::WriteFile(merged, tw::test::ReadInflated(staged / name));
        inflate += "gzip -d -c " + Quoted(tw::test::ArchivePathBelow(fixture.folder / "media", name)) + " > " +
                   Quoted(floor / (std::string(name) + ".plain")) + " && ";
        compress += "gzip -6 -c " + Quoted(merged) + " > " + Quoted(floor / (std::string(name) + ".gz")) + " && ";
    }
    const auto start = Clock::now();
    Shell(inflate + compress + "true");
    return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--engine-run") return EngineRun(argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path self = fs::absolute(argv[0]);

    tw::test::TempDir dir;
    Fixture fixture;
    Prepare(dir.path(), fixture);

    double best = std::numeric_limits<double>::max(), floor = best;
    long peak = 0, baseline = 0;
    for (int i = 0; i < runs; ++i) {
        const EngineFigures figures = RunEngine(self, fixture);
        best = std::min(best, figures.ms);
        peak = std::max(peak, figures.peakKiB);
        baseline = figures.baselineKiB;
        floor = std::min(floor, GzipFloorMs(fixture));
    }

    std::uintmax_t packageBytes = 0;
    for (const auto& entry : fs::directory_iterator(dir / "packages")) packageBytes += entry.file_size();
    const double budgetMiB = 3.0 * static_cast<double>(fixture.largestArchive) / kMiB + 30.0;
    std::printf("media: 32 MiB in five archives (largest %.1f MiB); 10 packages, %.1f MiB; best of %d runs\n",
                static_cast<double>(fixture.largestArchive) / kMiB, static_cast<double>(packageBytes) / kMiB, runs);
    std::printf("%-44s %9.1f ms\n", "engine: Extract + RunActions x10, FinishArchives", best);
    std::printf("%-44s %9.1f ms\n", "floor: gzip -d media archives, gzip -6 merged", floor);
    std::printf("%-44s %9.2fx   (target 0.50x)\n", "ratio engine / floor", best / floor);
    std::printf("%-44s %9.1f MiB (budget %.1f MiB; process at start %.1f MiB)\n", "engine peak resident memory",
                static_cast<double>(peak) / 1024, budgetMiB, static_cast<double>(baseline) / 1024);
    return 0;
}
