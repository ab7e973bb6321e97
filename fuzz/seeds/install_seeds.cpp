// Writes seed packages for fuzz_install into the folder given as the only argument. They act on
// the harness's media: its archives' members "m1" and "m2", its variable files, its files
// ZEPH-Q\APP\X.DAT and ZEPH-Q\APP\GAME\STTFF1.DAT and its archive ZEPH-Q\EXTRA\OTHER.ODA.

#include <cstdio>
#include <filesystem>

#include "SeedFolder.h"
#include "support/ArchiveBuilder.h"
#include "support/PackageBuilder.h"
#include "support/VarFileBuilder.h"

using tw::test::ChangeListImage;
using tw::test::MakeGzip;
using tw::test::MakeOdaArchive;
using tw::test::PackageBuilder;

// Writes four packages, each from its own PackageBuilder chain, so each file holds only the
// members chained before its WriteTo; the result is 0 unless SeedFolder has already ended the
// program.
int main(int argc, char** argv) {
    // SeedFolder ends the program with 2 unless given exactly one argument, and creates the folder
    // when it is missing.
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    // The member "m2" shares its name with a member of the harness's archives, while "m1" is left
    // out; these same bytes go into every archive member of merge.ADD and into one member of
    // deleted.ADD.
    const std::string archive = MakeOdaArchive({{"m2", "new two", 7}, {"m3", "new three", 8}});
    // The second member names LED.ODA in lower case with forward slashes and wraps the archive in
    // gzip, so the same target is reached through another spelling and encoding.
    PackageBuilder()
        .TypeKeyword("GSOUND")
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", archive)
        .Member(2, "zeph-q/mw/data/p/led.oda", MakeGzip(archive))
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\DYNAUDIO.ODA", archive)
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\HDDYNAUD.ODA", archive)
        .Member(2, "ZEPH-Q\\EXTRA\\OTHER.ODA", archive)
        .Member(1, "ZEPH-Q\\APP\\DATA\\SOUND\\S1.DAT", "sound")
        .WriteTo(folder / "merge.ADD");
    // Sets the RVAR skip flag and names STTFF0.DAT twice, once with content under kind 4 and once
    // empty under kind 9.
    PackageBuilder()
        .TypeKeyword("PLAYMODE1")
        .RvarSkipFlag(1)
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\MOTION.ODA", MakeOdaArchive({{"GAME1\\Voice_DX0.wav", "slot data"}}))
        .Member(4, "ZEPH-Q\\APP\\GAME\\STTFF0.DAT", "game")
        .Member(5, "ZEPH-Q\\APP\\GAME\\DICDAT_A.DAT", "dic")
        .Member(6, "ZEPH-Q\\APP\\GAME\\EOBJ_A.DAT", "obj")
        .Member(9, "ZEPH-Q\\APP\\GAME\\STTFF0.DAT", "")
        .Member(15, "ZEPH-Q\\APP\\DATA\\P\\RVAR", ChangeListImage("RCFG", {{1, 1, 7}, {2, 6, 0x10}}))
        .WriteTo(folder / "game.ADD");
    // X.DAT appears twice under kind 8, once in each letter case, and LED.ODA comes as bytes that
    // are not an archive.
    PackageBuilder()
        .TypeKeyword("DANCE")
        .Member(13, "ZEPH-Q\\APP\\DATA\\P\\FVAR", ChangeListImage("FCFG", {{0, 5, 0xFF}, {63, 1, -1}}))
        .Member(14, "ZEPH-Q\\APP\\DATA\\P\\GVAR", ChangeListImage("GCFG", {{22, 1, 1}, {127, 6, 2}}))
        .Member(8, "ZEPH-Q\\APP\\X.DAT", "")
        .Member(8, "zeph-q\\app\\x.dat", "")
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\LED.ODA", "not an archive")
        .WriteTo(folder / "vars.ADD");
    // LED.ODA is named empty under kind 8 before an archive under kind 2, and GVAR is given
    // archive bytes instead of a change list.
    PackageBuilder()
        .TypeKeyword("EYESMES")
        .Member(8, "ZEPH-Q\\MW\\DATA\\P\\LED.ODA", "")
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\LED.ODA", archive)
        .Member(2, "ZEPH-Q\\APP\\DATA\\P\\GVAR", archive)
        .Member(3, "ZEPH-Q\\THREE.DAT", "3")
        .WriteTo(folder / "deleted.ADD");
    return 0;
}
