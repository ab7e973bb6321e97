/*
 * Maps package type keywords to type codes through one fixed table searched front to back. It also
 * maps the three game keywords to their game mode. An unlisted keyword gives 0 from both lookups.
 */
#include "engine/PackageTypes.h"

#include <array>

namespace tw {
namespace {

// Three keywords share code 1 (kGameTypeCode), so GameModeOf, not the code, tells them apart; "SP"
// is 14, matching kSpTypeCode.
constexpr std::array<PackageType, 21> kTypeCodes{{
    {"BOOT", 13},
    {"PLAYMODE1", 1},
    {"PLAYMODE2", 1},
    {"PLAYMODE3", 1},
    {"DANCE", 3},
    {"EYESONG", 4},
    {"EYESMES", 5},
    {"EYESSIG", 6},
    {"TAKING", 7},
    {"GSOUND", 8},
    {"ALARM", 9},
    {"TSIGNAL", 10},
    {"VNAVI", 11},
    {"RFW", 12},
    {"SP", 14},
    {"GSOUND2", 15},
    {"GMOTION", 16},
    {"GERROR", 17},
    {"GFIND", 18},
    {"GTIME", 19},
    {"SBC", 20},
}};

}  // namespace

std::span<const PackageType> PackageTypes() { return kTypeCodes; }

int TypeCode(std::string_view typeKeyword) {
    for (const auto& [keyword, code] : kTypeCodes)
        if (keyword == typeKeyword) return code;
    return 0;
}

int GameModeOf(std::string_view typeKeyword) {
    if (typeKeyword == "PLAYMODE1") return 1;
    if (typeKeyword == "PLAYMODE2") return 2;
    if (typeKeyword == "PLAYMODE3") return 3;
    return 0;
}

}  // namespace tw
