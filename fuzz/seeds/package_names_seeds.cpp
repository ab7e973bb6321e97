// Writes seed inputs for fuzz_package_names into the folder given as the only argument: a pattern
// line, then the entries of a package folder (see the harness).

#include <filesystem>

#include "SeedFolder.h"
#include "support/TempDir.h"

using tw::test::WriteFile;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    WriteFile(folder / "packages", "*.ADD\nDANCE.ADD\nalarm.add\nREADME.TXT\nGame/GAME.ADD\nGame/INTRO.DAT\n"
                                   "Nested.ADD/\nNested.ADD/INNER.ADD\nX.ADD.BAK\n.ADD\n");
    WriteFile(folder / "links", "*.add\n@LOOP.ADD\nSub/\n@Sub/UP.ADD\nSub/A.ADD\n@Other\n");
    WriteFile(folder / "wildcards", "a*b?c*\nabbc\naXbYc\naxbyc.d\nAB?C\n**\n");
    return 0;
}
