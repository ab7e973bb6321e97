/*
 * Maps each slot type keyword to its type number and image index through one constant table.
 * TypeNumber and TypeImage share one exact-match lookup, and both give 0 for a keyword the table
 * lacks.
 */
#include "media/MediaTypes.h"

#include <array>

namespace tw {
namespace {

struct SlotType {
    std::string_view keyword;
    int number;
    int image;
};

// INHE's image is 0, the same value an unknown keyword gets, so TypeImage alone cannot tell them
// apart.
constexpr std::array kSlotTypes{
    SlotType{"BOOT", 1, 13},     SlotType{"PLAYMODE1", 2, 1},  SlotType{"PLAYMODE2", 3, 1},
    SlotType{"PLAYMODE3", 4, 1}, SlotType{"DANCE", 5, 3},      SlotType{"VNAVI", 6, 11},
    SlotType{"TSIGNAL", 7, 10},  SlotType{"ALARM", 8, 9},      SlotType{"GSOUND", 9, 8},
    SlotType{"EYESMES", 10, 5},  SlotType{"EYESSIG", 11, 6},   SlotType{"EYESONG", 12, 4},
    SlotType{"SP", 13, 14},      SlotType{"RFW", 15, 12},      SlotType{"SBC", 16, 20},
    SlotType{"TAKING", 17, 7},   SlotType{"GMOTION", 18, 16},  SlotType{"GERROR", 19, 17},
    SlotType{"GFIND", 20, 18},   SlotType{"GTIME", 21, 19},    SlotType{"INHE", 22, 0},
    SlotType{"GSOUND2", 23, 15},
};

// The first entry whose keyword matches exactly wins; the match is case-sensitive.
const SlotType* Find(std::string_view typeName) {
    for (const auto& type : kSlotTypes)
        if (type.keyword == typeName) return &type;
    return nullptr;
}

}  // namespace

int TypeNumber(std::string_view typeName) {
    const auto* type = Find(typeName);
    return type ? type->number : 0;
}

int TypeImage(std::string_view typeName) {
    const auto* type = Find(typeName);
    return type ? type->image : 0;
}

}  // namespace tw
