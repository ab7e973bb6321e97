// Writes seed CUS.CFG texts for fuzz_custom_list into the folder given as the only argument: the
// demo media's list, one of every slot kind with comments and odd fields, and lines long enough to
// come in pieces.

#include <filesystem>
#include <string>

#include "media/CustomList.h"
#include "media/DemoMedia.h"
#include "SeedFolder.h"
#include "support/TempDir.h"

using tw::test::ReadFile;
using tw::test::WriteFile;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    tw::test::TempDir media;
    if (tw::WriteDemoMedia(media.path(), {}) != 0) return 1;
    WriteFile(folder / "demo.CFG", ReadFile(media / "ZEPH-Q/APP/DATA/P/CUS.CFG"));

    tw::MediaEntryList list;
    list.headerText = "HEAD";
    list.entries.push_back({});
    list.entries.back().typeName = "DANCE";
    list.entries.back().typeLabelLang2 = "\x83\x5F\x83\x93\x83\x58";
    list.entries.back().typeLabelOther = "Dance";
    list.entries.back().nameLang2 = "";
    list.entries.back().nameOther = "Tab\there";
    list.entries.back().customUnits = 3;
    list.entries.back().fpUnits = 1;
    WriteFile(folder / "formatted.CFG", tw::FormatCustomList(list));

    WriteFile(folder / "mixed.CFG",
              "/ a comment line\n"
              "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
              "PLAYMODE1\tL2\tGame\tN2\tFeature demonstration\t20\t0\t0\t0\r\n"
              "PLAYMODE2\tL2\tGame\tN2\tChase\t-7\t2147483648\t+3\t1\textra\tfields\r\n"
              "SHORT\tA\tB\n"
              "\t\t\tDANCE\tL\tO\tN\tM\t1\r\rlone CR\n"
              "KAVOWARE\tSECOND\tnull\tnull\tnull\tnull");
    WriteFile(folder / "long.CFG", "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\nDANCE\tL2\tDance\tN2\t" +
                                       std::string(2100, 'x') + "\t1\t0\t0\t0\r\n");
    return 0;
}
