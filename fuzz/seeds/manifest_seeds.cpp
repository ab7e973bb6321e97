// Writes seed manifests for fuzz_manifest into the folder given as the only argument: one with
// every kind of statement (its sources are the harness's "a.txt" and "b.bin"), and small faulty
// ones.

#include <filesystem>

#include "SeedFolder.h"
#include "support/TempDir.h"

using tw::test::WriteFile;

// Every seed is written into the folder that SeedFolder takes from the arguments.
int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    // Starts with a UTF-8 byte order mark and a comment line. The indented entry lines belong to
    // the merge member, and the or/and/set lines belong to the gvar and rvar members.
    WriteFile(folder / "every.manifest",
              "\xEF\xBB\xBF# every statement\n"
              "regionWord 3\n"
              "customVersion 2\n"
              "customVersion2 -1\n"
              "typeKeyword DANCE\n"
              "typeLabelLang2 \"\xE3\x83\x80\xE3\x83\xB3\xE3\x82\xB9\"\n"
              "typeLabelOther \"Dance\"\n"
              "nameLang2 \"\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB\"\n"
              "nameOther \"Sample \\\"Dance\\\"\"\n"
              "spLevel 1\n"
              "customUnits 3\n"
              "fpUnits 0x1\n"
              "rvarSkipFlag 0\n"
              "member copy ZEPH-Q\\MW\\DATA\\C\\DANCE.TXT file a.txt\n"
              "member 1 ZEPH-Q\\APP\\X.DAT text \"inline\"\n"
              "member delete ZEPH-Q\\APP\\OLD.DAT\n"
              "member merge ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA archive\n"
              "  entry dance\\music.snd file b.bin info 0x10002\n"
              "  entry dance\\step.snd text \"step\"\n"
              "member gvar ZEPH-Q\\APP\\DATA\\P\\GVAR changes\n"
              "  or 40 0x20\n"
              "  and 40 0xFFFFFFDF\n"
              "  set 21 -5\n"
              "member rvar ZEPH-Q\\APP\\DATA\\P\\RVAR changes RCFG\n"
              "  set 1 2\n");
    // Has no customVersion statement and no member.
    WriteFile(folder / "missing.manifest", "regionWord 3\ntypeKeyword BOOT\n");
    // The copy member's target begins with a parent-folder step.
    WriteFile(folder / "escape.manifest", "regionWord 3\ncustomVersion 2\ntypeKeyword BOOT\nmember copy ..\\X file a.txt\n");
    // The copy source missing.txt is neither of the harness's sources, a.txt and b.bin.
    WriteFile(folder / "nosource.manifest",
              "regionWord 1\ncustomVersion 1\ntypeKeyword BOOT\nmember copy A.DAT file missing.txt\n");
    return 0;
}
