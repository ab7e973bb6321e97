// Measures a whole `tailwright-cli write` of ten packages onto a demo media on a 32 MiB tmpfs
// (checks, engine, the undoable copy with its read-back, CUS.CFG, the re-read), beside the floor
// measured in the same run: the installation engine alone on the same media and packages, plus
// `cp -r` of its staging tree onto the media. Every run starts from a fresh copy of the media.
// Needs root (for the tmpfs); each figure is the best of a few runs, the write and its floor
// measured in turn.
//
// Then the same write through the media model, its job on a worker thread, as the window runs it:
// the longest gap between two progress reports reaching the owner's thread (a progress bar must
// move at least every 100 ms), and whether the last report has done equal to total.
//
// Usage: write_bench [runs] (default 3)

#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <algorithm>

#include "Timing.h"
#include "WriteScenario.h"
#include "engine/CustomDataPackage.h"
#include "engine/DeletionMarker.h"
#include "media/MediaModel.h"
#include "media/MediaTypes.h"
#include "platform/Messages.h"
#include "platform/ProgramData.h"
#include "support/ModelHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using tw::bench::kPackageTypes;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "write_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string Quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) Fail("command failed: " + command);
}

}  // namespace

int main(int argc, char* argv[]) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path bin = tw::ExecutableFolder();
    if (!fs::exists(bin / "tailwright-cli") || !fs::exists(bin / "COMMON"))
        Fail("tailwright-cli and the program data must be built beside this program");
    tw::SetProgramDataFolder(bin);

    tw::test::TempDir dir;
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const fs::path media = dir / "media";
    fs::create_directories(media);
    if (mount("tmpfs", media.c_str(), "tmpfs", 0, "size=32m") != 0) Fail("cannot mount a tmpfs (run as root)");
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{media};

    // The pristine media, and ten packages that copy a 1 MiB file each and merge 256 KiB of
    // members into AUDIO.ODA.
    const fs::path pristine = dir / "pristine";
    if (!tw::bench::WriteMedia(pristine, false)) Fail("cannot write the demo media");
    const std::vector<fs::path> packages = tw::bench::WritePackages(dir / "packages");
    // What setting up wrote goes to the disk now, not while a write is timed.
    sync();
    auto freshMedia = [&] { Shell("rm -rf " + Quoted(media) + "/* && cp -r " + Quoted(pristine) + "/. " + Quoted(media)); };

    std::string command = Quoted(bin / "tailwright-cli") + " --data-dir " + Quoted(bin) + " write " + Quoted(media);
    for (const auto& package : packages) command += " --add " + Quoted(package);
    command += " --yes > /dev/null 2>&1";
    tw::RecordingMessages quiet;
    const fs::path work = dir / "work";
    const tw::bench::Timed wholeWrite{freshMedia, [&] { Shell(command); }};
    const tw::bench::Timed floorWrite{
        [&] {
            freshMedia();
            fs::remove_all(work);
            fs::create_directories(work);
        },
        [&] {
            tw::CustomDataPackage engine;
            engine.ReportTo(quiet);
            engine.PrepareWorkFolders(work);
            engine.mediaRoot = media;
            for (int i = 0; i < 10; ++i) {
                int gameMode = 0;
                fs::path marker = tw::FindDeletionMarker(tw::TypeNumber(kPackageTypes[i]), 2, gameMode);
                if (!marker.empty() && (engine.Extract(marker, kPackageTypes[i], 1, 0) != 0 || engine.RunActions() != 0))
                    Fail("marker failed");
                if (engine.Extract(packages[i], kPackageTypes[i], 1, 0) != 0 || engine.RunActions() != 0)
                    Fail("package failed");
            }
            if (engine.FinishArchives() != 0) Fail("staging failed");
            Shell("cp -r " + Quoted(work / "FP") + "/. " + Quoted(media));
        }};
    // Twice the runs of the other figures: the two differ by a few milliseconds.
    const std::vector<double> best = tw::bench::BestMsInTurn(2 * runs, {wholeWrite, floorWrite});
    const double whole = best[0], floor = best[1];

    // The model's write, timed by the gaps between the progress reports that reach this thread.
    struct ProgressFigures {
        double worstGapMs = 0;
        std::string worstAfter;  // the report the longest gap followed
        int reports = 0;
        bool endsWhole = true;
    };
    // `realVolume`: the volume's own sizes; else a Flashpod-sized double (a larger tmpfs has too many
    // allocation units to pass for one).
    auto measureProgress = [&](const fs::path& mediaRoot, bool realVolume, const std::function<void()>& fresh) {
        ProgressFigures figures;
        for (int run = 0; run < runs; ++run) {
            fresh();
            tw::test::ModelHarness harness;
            harness.realVolume = realVolume;
            tw::CapacityTable capacity;
            tw::LoadCapacityTable(bin, capacity);
            harness.model.Configure(3, 3, capacity);
            fs::remove_all(dir / "model-work");
            fs::create_directories(dir / "model-work");
            harness.model.SetTempFolder(dir / "model-work");
            if (harness.model.OpenDrive(mediaRoot) != 0) Fail("the model cannot open the media");
            for (int i = 0; i < 10; ++i) {
                tw::PackageFileRead read = tw::ReadPackageFile(packages[i], 3, 3, harness.model.Versions());
                if (!harness.model.AssignSelectedPackage(&read.row, 0, nullptr)) Fail("the model refused a package");
            }
            using Clock = std::chrono::steady_clock;
            std::vector<Clock::time_point> arrivals;
            std::vector<std::string> states{"the start"};
            tw::ProgressSnapshot last;
            tw::CMediaModel::Observer observer;
            observer.progressChanged = [&](const tw::ProgressSnapshot& state) {
                arrivals.push_back(Clock::now());
                last = state;
                states.push_back(std::string(tw::PhaseName(state.phase)) + " " + std::to_string(state.done) + "/" +
                                 std::to_string(state.total));
            };
            observer.writeFinished = [&](int result) { harness.finished = result; };
            harness.model.SetObserver(observer);
            harness.messages.answers = {true, false};
            const auto start = Clock::now();
            if (harness.model.WriteToMedia() != 0) Fail("the model's write did not start");
            harness.WaitUntilIdle();
            const auto end = Clock::now();
            if (harness.finished != 0) Fail("the model's write failed");
            figures.reports = static_cast<int>(arrivals.size());
            arrivals.insert(arrivals.begin(), start);
            arrivals.push_back(end);
            for (std::size_t i = 1; i < arrivals.size(); ++i)
                if (const double gap = std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count();
                    gap > figures.worstGapMs) {
                    figures.worstGapMs = gap;
                    figures.worstAfter = states[i - 1];
                }
            figures.endsWhole = figures.endsWhole && last.phase == tw::Phase::Finishing && last.done == last.total;
        }
        return figures;
    };
    const ProgressFigures demo = measureProgress(media, true, freshMedia);

    // The same packages merged into a media whose AUDIO.ODA holds 32 MiB: inflating, writing,
    // compressing, copying and reading back a large archive must report as they go.
    const fs::path large = dir / "large";
    fs::create_directories(large);
    if (mount("tmpfs", large.c_str(), "tmpfs", 0, "size=96m") != 0) Fail("cannot mount a tmpfs (run as root)");
    Unmount unmountLarge{large};
    const fs::path largePristine = dir / "large-pristine";
    if (!tw::bench::WriteMedia(largePristine, true)) Fail("cannot write the large media");
    const ProgressFigures big = measureProgress(large, false, [&] {
        Shell("rm -rf " + Quoted(large) + "/* && cp -r " + Quoted(largePristine) + "/. " + Quoted(large));
    });

    std::printf("%-44s %9.1f ms\n", "tailwright-cli write, 10 packages", whole);
    std::printf("%-44s %9.1f ms\n", "engine alone + cp -r of the staged tree", floor);
    std::printf("%-44s %9.2fx (target: within 1.2x)\n", "ratio", whole / floor);
    for (const auto& [what, figures] : {std::pair{"progress gap, this write", demo}, {"progress gap, 32 MiB AUDIO.ODA", big}})
        std::printf("%-44s %9.1f ms (target: at most 100 ms; %d reports, the last %s; the longest after %s)\n", what,
                    figures.worstGapMs, figures.reports, figures.endsWhole ? "done = total" : "NOT done = total",
                    figures.worstAfter.c_str());
}
