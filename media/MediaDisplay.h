#pragma once
// What the media side of the form shows: the contents tree (entries grouped by type label) and the
// three game mode lists, with the item values that lead back to the working list's entries and
// the colours of the edit states. The window draws this as it stands.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kLightGrey{210, 210, 210};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kSelectedGrey{200, 200, 200};

// Item values: an entry's edit state times 65536 plus its display index; placeholders carry
// state part 8.
inline constexpr int32_t kStateFactor = 65536;
inline constexpr int32_t kPlaceholderValue = 524288;
inline constexpr int32_t kPlaceholderLast = 589823;

inline bool IsPlaceholderValue(int32_t value) { return value >= kPlaceholderValue && value <= kPlaceholderLast; }
inline int32_t EntryIndexOf(int32_t value) { return value & 0xFFFF; }

// The text colour of a tree item with `value`: the state part picks red (added), light grey
// (deleted) or blue (placeholder); a selected item with the focus is drawn light.
Rgb TreeItemColor(int32_t value, bool selectedWithFocus);

struct DisplayItem {
    std::string text;   // what the user reads, UTF-8 (decoded from `bytes` by the interface language)
    std::string bytes;  // the header's 8-bit bytes as stored; the string table's text for placeholders
    int image = 0;
    int32_t value = 0;
    std::vector<DisplayItem> children;  // tree top-level items only
    bool operator==(const DisplayItem&) const = default;
};

struct GameModeList {
    std::vector<DisplayItem> items;  // top first
    Rgb textColor = kBlack;
    bool operator==(const GameModeList&) const = default;
};

struct MediaDisplay {
    std::vector<DisplayItem> tree;       // top-level items, all expanded
    std::array<GameModeList, 3> games;  // Game Mode 1, 2, 3
    bool operator==(const MediaDisplay&) const = default;
};

}  // namespace tw
