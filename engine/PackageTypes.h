#pragma once
// The type keywords of Custom Data packages ("PLAYMODE1", "DANCE", ...) and the type code and game
// mode each stands for. Keywords are compared exactly, letter case included.

#include <span>
#include <string_view>

namespace tw {

// The type code of "SP": packages below the media's SP level cannot be assigned.
inline constexpr int kSpTypeCode = 14;
// The type code of the game packages ("PLAYMODE1" to "PLAYMODE3"), which go into a game mode slot.
inline constexpr int kGameTypeCode = 1;

// The type code of a package type keyword; 0 for "INHE" and for any keyword the table does not
// hold. The code is also the index of the icon the lists show for the type.
int TypeCode(std::string_view typeKeyword);

struct PackageType {
    std::string_view keyword;
    int code;
};
// Every keyword of the table with its type code; a keyword not listed ("INHE" among them) is 0.
std::span<const PackageType> PackageTypes();

// 1, 2 or 3 for "PLAYMODE1", "PLAYMODE2" and "PLAYMODE3"; 0 for every other keyword.
int GameModeOf(std::string_view typeKeyword);

}  // namespace tw
