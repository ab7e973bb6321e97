#pragma once
// The write the benchmarks time: ten packages, each copying a 1 MiB file and merging 256 KiB of
// members into AUDIO.ODA, onto the demo media, or onto one whose AUDIO.ODA holds 32 MiB.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media/DemoMedia.h"
#include "support/ArchiveBuilder.h"
#include "support/InstallFixture.h"
#include "support/PackageBuilder.h"
#include "support/SampleContent.h"

namespace tw::bench {

namespace fs = std::filesystem;

inline constexpr const char* kPackageTypes[] = {"BOOT",    "DANCE",   "EYESONG", "EYESMES", "EYESSIG",
                                                "TAKING", "GSOUND", "ALARM",   "TSIGNAL", "VNAVI"};

// The ten packages, written into `folder`, in the order of kPackageTypes.
inline std::vector<fs::path> WritePackages(const fs::path& folder) {
    std::vector<fs::path> packages;
    for (uint32_t i = 0; i < 10; ++i) {
        std::string name = std::string("P").append(std::to_string(i));
        fs::path path = folder / (name + ".ADD");
        test::PackageBuilder()
            .RegionWord(3)
            .CustomVersion(2)
            .TypeKeyword(kPackageTypes[i])
            .Names("N2", name)
            .CustomUnits(2)
            .Member(1, "ZEPH-Q\\APP\\DATA\\P\\" + name + ".BIN", test::RandomBytes(1 << 20, i + 1))
            .Member(2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", test::MakeOdaArchive(test::SampleMembers(256 << 10, i + 100)))
            .WriteTo(path);
        packages.push_back(path);
    }
    return packages;
}

// The demo media at `root`; with `largeAudio`, its AUDIO.ODA holds 32 MiB. False when it cannot
// be written.
inline bool WriteMedia(const fs::path& root, bool largeAudio) {
    if (WriteDemoMedia(root, {}) != 0) return false;
    if (largeAudio) test::WriteArchiveBelow(root, "AUDIO.ODA", test::SampleMembers(32 << 20, 7), true);
    return true;
}

}  // namespace tw::bench
