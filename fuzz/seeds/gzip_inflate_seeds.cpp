// Writes seed gzip files for fuzz_gzip_inflate into the folder given as the argument: every
// optional header field, stored and compressed blocks, an ISIZE larger than the content, an empty
// content, and the program's own gzip writer's output.

#include <cstdio>
#include <filesystem>
#include <string>

#include "SeedFolder.h"
#include "engine/GzipFile.h"
#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    using namespace tw::test;
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    const std::string content = MotionTable(1500, 1) + RandomBytes(300, 2) + PcmTone(1000, 3);
    GzipFields every;
    every.extra = "AP\x02\x00xy";
    every.name = "AUDIO.ODA";
    every.comment = "comment";
    every.headerCrc = true;
    GzipFields stored;
    stored.level = 0;
    GzipFields larger;
    larger.isize = static_cast<uint32_t>(content.size() + 100);

    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"plain.gz", MakeGzip(content)},
        {"every-field.gz", MakeGzip(content, every)},
        {"stored.gz", MakeGzip(content, stored)},
        {"larger-isize.gz", MakeGzip(content, larger)},
        {"empty-content.gz", MakeGzip("")},
        {"archive.gz", MakeGzip(MakeOdaArchive(SampleMembers(2000, 5)))},
    };
    for (const auto& seed : seeds) WriteFile(folder / seed.name, seed.bytes);

    // What the program itself writes.
    TempDir scratch;
    WriteFile(scratch / "AUDIO.ODA", content);
    tw::GzipFile gzip;
    std::filesystem::path gzPath;
    if (!gzip.Compress(scratch / "AUDIO.ODA", gzPath)) return 1;
    std::filesystem::copy_file(gzPath, folder / "compressed.gz", std::filesystem::copy_options::overwrite_existing);
    return 0;
}
