// Writes seed VersionFiles for fuzz_version_file into the folder given as the only argument: the
// demo media's VERSION and CUSVER, one whose payload length points past its end, and one with an
// empty payload.

#include <filesystem>
#include <string>

#include "media/DemoMedia.h"
#include "SeedFolder.h"
#include "support/TempDir.h"

using tw::test::ReadFile;
using tw::test::WriteFile;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    tw::test::TempDir media;
    if (tw::WriteDemoMedia(media.path(), {3, 2, 2}) != 0) return 1;
    const std::string version = ReadFile(media / "ZEPH-Q/APP/VERSION");
    WriteFile(folder / "VERSION", version);
    WriteFile(folder / "CUSVER", ReadFile(media / "ZEPH-Q/APP/DATA/P/CUSVER"));
    std::string overlong = version;
    overlong[15] = '\x7F';
    WriteFile(folder / "overlong", overlong);
    std::string empty(16 + 28, '\0');
    empty[16 + 10] = 112;
    WriteFile(folder / "empty-payload", empty);
    return 0;
}
