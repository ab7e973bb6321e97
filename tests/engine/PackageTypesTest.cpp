/*
 * Checks TypeCode and GameModeOf against a table of keywords they recognise and of strings they
 * must not.
 */
#include "engine/PackageTypes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PackageTypes, KeywordTable) {
    struct Case {
        const char* keyword;
        int typeCode;
        int gameMode;
    };
    const Case cases[] = {
        {"BOOT", 13, 0},     {"PLAYMODE1", 1, 1}, {"PLAYMODE2", 1, 2}, {"PLAYMODE3", 1, 3}, {"DANCE", 3, 0},
        {"EYESONG", 4, 0},   {"EYESMES", 5, 0},   {"EYESSIG", 6, 0},   {"TAKING", 7, 0},    {"GSOUND", 8, 0},
        {"ALARM", 9, 0},     {"TSIGNAL", 10, 0},  {"VNAVI", 11, 0},    {"RFW", 12, 0},      {"SP", 14, 0},
        {"GSOUND2", 15, 0},  {"GMOTION", 16, 0},  {"GERROR", 17, 0},   {"GFIND", 18, 0},    {"GTIME", 19, 0},
        {"SBC", 20, 0},      {"INHE", 0, 0},
        // Anything else, letter case and near misses included, is type 0 without game mode.
        {"", 0, 0},          {"playmode1", 0, 0}, {"PLAYMODE", 0, 0},  {"PLAYMODE4", 0, 0}, {"PLAYMODE1 ", 0, 0},
        {"Boot", 0, 0},      {"GSOUND3", 0, 0},   {"S", 0, 0},
    };
    // In this table only the three PLAYMODE keywords carry a game mode, and it equals their digit;
    // all three share type 1.
    for (const auto& c : cases) {
        EXPECT_EQ(TypeCode(c.keyword), c.typeCode) << c.keyword;
        EXPECT_EQ(GameModeOf(c.keyword), c.gameMode) << c.keyword;
    }
}

}  // namespace
}  // namespace tw
