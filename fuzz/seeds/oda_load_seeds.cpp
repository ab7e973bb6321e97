// Writes seed archives for fuzz_oda_load into the folder given as the argument: plain and gzip
// archives, with and without members, directory-only, and with header words the loader ignores.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SeedFolder.h"
#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    using namespace tw::test;
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    const std::vector<ArchiveMember> small = {
        {"voice\\hello.pcm", PcmTone(300, 1), 1}, {"empty", "", 2}, {"motion\\walk.mtn", MotionTable(200, 2), 3}};
    std::string oddHeader = MakeOdaArchive(small);
    PutLe16(oddHeader, 4, 9);
    PutLe32(oddHeader, 12, 0);
    tw::test::GzipFields named;
    named.name = "AUDIO.ODA";
    named.comment = "seed";

    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"empty.oda", MakeOdaArchive({})},
        {"small.oda", MakeOdaArchive(small)},
        {"directory-only.oda", MakeDirectoryOnlyArchive(small)},
        {"odd-header.oda", oddHeader},
        {"sample.oda", MakeOdaArchive(SampleMembers(3000, 3))},
        {"small.oda.gz", MakeGzip(MakeOdaArchive(small))},
        {"named.oda.gz", MakeGzip(MakeOdaArchive(small), named)},
        {"sample.oda.gz", MakeGzip(MakeOdaArchive(SampleMembers(6000, 4)))},
    };
    for (const auto& seed : seeds) WriteFile(folder / seed.name, seed.bytes);
    return 0;
}
