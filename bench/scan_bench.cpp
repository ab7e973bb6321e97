// Measures the package folder scan on a Custom Data folder of 10,000 packages (1,000 subfolders of
// 10), beside `find FOLDER -name '*.ADD'` reading the first 712 bytes of each file in the same
// run, with the ratio ours / find. Both run on a warm cache; each figure is the best of a few runs,
// the two timed in turn.
//
// Usage: scan_bench [runs] (default 3)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Timing.h"
#include "library/PackageScan.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 1000;
constexpr int kPerFolder = 10;


}  // namespace

int main(int argc, char* argv[]) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    tw::test::TempDir dir;
    for (int f = 0; f < kFolders; ++f) {
        for (int p = 0; p < kPerFolder; ++p) {
            std::string name = std::string("P").append(std::to_string(f)).append("_").append(std::to_string(p));
            tw::test::PackageBuilder()
                .RegionWord(p % 3 == 0 ? 1 : 3)
                .CustomVersion(2)
                .TypeKeyword("DANCE")
                .Names("N2", name)
                .CustomUnits(1)
                .Member(1, "ZEPH-Q\\APP\\DATA\\P\\" + name + ".DAT", std::string(2048, 'x'))
                .WriteTo(dir / ("Folder" + std::to_string(f)) / (name + ".ADD"));
        }
    }
    // What setting up wrote goes to the disk now, not while the scan is timed.
    sync();
    size_t listed = 0;
    const std::string command =
        "find '" + dir.path().string() + "' -name '*.ADD' -exec head -q -c 712 {} + > /dev/null";
    const std::vector<double> best =
        tw::bench::BestMsInTurn(runs, {{{}, [&] { listed = tw::ScanPackageFolder(dir.path(), 3, 3, {}).size(); }},
                                       {{}, [&] {
                                            if (std::system(command.c_str()) != 0)
                                                std::fprintf(stderr, "scan_bench: find failed\n");
                                        }}});
    const double ours = best[0], find = best[1];
    std::printf("packages listed: %zu of %d\n", listed, kFolders * kPerFolder);
    std::printf("%-34s %9.1f ms\n", "ScanPackageFolder", ours);
    std::printf("%-34s %9.1f ms\n", "find -name '*.ADD' + head -c 712", find);
    std::printf("%-34s %9.2fx (target: within 1.2x)\n", "ratio", ours / find);
}
