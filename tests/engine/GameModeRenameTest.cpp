#include "engine/GameModeRename.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(RenameForGameMode, FileNameRules) {
    struct Case {
        const char* path;
        RenameRule rule;
        int gameMode;
        const char* expected;
    } cases[] = {
        // Every occurrence in the file name changes; a folder holding the token keeps it.
        {"STTFF0\\DATA\\STTFF0_STTFF0.DAT", RenameRule::Sttff, 2, "STTFF0\\DATA\\STTFF1_STTFF1.DAT"},
        {"A\\STTFF0.DAT", RenameRule::Sttff, 3, "A\\STTFF2.DAT"},
        {"ZEPH-Q\\DICDAT_A.BIN", RenameRule::Dicdat, 2, "ZEPH-Q\\DICDAT_B.BIN"},
        {"ZEPH-Q\\X_DICDAT_A", RenameRule::Dicdat, 3, "ZEPH-Q\\X_DICDAT_C"},
        {"EOBJ_A\\EOBJ_AEOBJ_A.E", RenameRule::Eobj, 3, "EOBJ_A\\EOBJ_CEOBJ_C.E"},
        {"DIR/EOBJ_A.E", RenameRule::Eobj, 2, "DIR/EOBJ_B.E"},
        // The token in the extension is part of the name.
        {"P\\NAME.STTFF0", RenameRule::Sttff, 2, "P\\NAME.STTFF1"},
        // Case-sensitive: a token in small letters is not one.
        {"P\\sttff0.DAT", RenameRule::Sttff, 2, "P\\sttff0.DAT"},
        // Only the rule's own token changes.
        {"P\\DICDAT_A_EOBJ_A.DAT", RenameRule::Eobj, 2, "P\\DICDAT_A_EOBJ_B.DAT"},
        // Game mode 1 and no game mode change nothing, except that a drive part is left out.
        {"P\\STTFF0.DAT", RenameRule::Sttff, 1, "P\\STTFF0.DAT"},
        {"P\\STTFF0.DAT", RenameRule::Sttff, 0, "P\\STTFF0.DAT"},
        {"C:\\P\\DICDAT_A", RenameRule::Dicdat, 1, "\\P\\DICDAT_A"},
        {"C:\\P\\DICDAT_A", RenameRule::Dicdat, 0, "\\P\\DICDAT_A"},
        {"C:STTFF0", RenameRule::Sttff, 2, "STTFF1"},
        {"STTFF0", RenameRule::Sttff, 2, "STTFF1"},
        {"", RenameRule::Sttff, 2, ""},
        {"FOLDER\\", RenameRule::Sttff, 2, "FOLDER\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " game mode " + std::to_string(c.gameMode));
        EXPECT_EQ(RenameForGameMode(c.path, c.rule, c.gameMode), c.expected);
    }
}

TEST(RenameMemberForGameMode, MemberNameRule) {
    struct Case {
        const char* name;
        int gameMode;
        const char* expected;
    } cases[] = {
        {"GAME1_Dx0.WAV", 3, "game3_dx3.wav"},
        {"game0_game0_game0", 2, "game2_game2_game0"},
        {"game0_GAME1.x", 1, "game1_game1.x"},
        {"game1_game1_game1", 2, "game2_game2_game1"},
        // With game mode 1 the second search finds the first game1 again, so a later one stays.
        {"game1_x_game1", 1, "game1_x_game1"},
        {"dx0dy0dz0tx0ty0tz0px0py0pz0nx0ny0nz0", 2, "dx2dy2dz2tx2ty2tz2px2py2pz2nx2ny2nz2"},
        {"dx0-dx0-dx0", 3, "dx3-dx3-dx0"},
        {"NO_TOKEN.WAV", 2, "no_token.wav"},
        // "game1" is handled before "game0": a game0 turned into game1 is not changed again.
        {"game0", 1, "game1"},
        // No game mode: the name stays as it is, letter case included.
        {"GAME1_Dx0.WAV", 0, "GAME1_Dx0.WAV"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " game mode " + std::to_string(c.gameMode));
        EXPECT_EQ(RenameMemberForGameMode(c.name, c.gameMode), c.expected);
    }
}

}  // namespace
}  // namespace tw
