// Writes seed files for fuzz_inspect into the folder given as the only argument: every file of the
// demo media (version files, CUS.CFG, variable files, archives plain and gzip), a package with
// members of every kind inspect shows, and a change list.

#include <filesystem>
#include <string>

#include "media/DemoMedia.h"
#include "SeedFolder.h"
#include "support/ArchiveBuilder.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace fs = std::filesystem;

using tw::test::ChangeListImage;
using tw::test::MakeGzip;
using tw::test::MakeOdaArchive;
using tw::test::PackageBuilder;
using tw::test::ReadFile;
using tw::test::WriteFile;

int main(int argc, char** argv) {
    const fs::path folder = tw::fuzz::SeedFolder(argc, argv);

    tw::test::TempDir media;
    if (tw::WriteDemoMedia(media.path(), {}) != 0) return 1;
    for (const auto& entry : fs::recursive_directory_iterator(media.path())) {
        if (entry.is_regular_file()) WriteFile(folder / ("demo-" + entry.path().filename().string()), ReadFile(entry.path()));
    }

    const std::string archive = MakeOdaArchive({{"dance\\music.snd", "music", 0x10002}, {"bin", std::string("\0\1", 2)}});
    const std::string changes = ChangeListImage("GCFG", {{40, 6, 0x20}, {21, 1, -5}, {3, 9, 1}});
    PackageBuilder()
        .RegionWord(3)
        .TypeKeyword("DANCE")
        .TypeLabels("\x83\x5F\x83\x93\x83\x58", "Dance")
        .Names("\x83\x65\x83\x58\x83\x67", "Caf\xE9")
        .Member(1, "ZEPH-Q\\APP\\TEXT.DAT", "a text member\n")
        .Member(1, "ZEPH-Q\\APP\\BIN.DAT", std::string("\0\1\2", 3))
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", archive)
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\LED.ODA", MakeGzip(archive))
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\MOTION.ODA", "not an archive")
        .Member(14, "ZEPH-Q\\APP\\DATA\\P\\GVAR", changes)
        .Member(15, "ZEPH-Q\\APP\\DATA\\P\\RVAR", "not a change list")
        .Member(8, "ZEPH-Q\\APP\\OLD.DAT", "")
        .WriteTo(folder / "package.ADD");
    WriteFile(folder / "changes", changes);
    return 0;
}
