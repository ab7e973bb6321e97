#pragma once
// One installed or assigned Custom Data entry (a line of CUS.CFG plus its edit state), and the
// ordered lists of them that the media model keeps.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// Edit states of an entry.
enum EditState : int32_t {
    DEFAULT_ITEM = 0,       // on the media, unchanged
    ADD_ITEM = 1,           // assigned, to be installed and recorded
    CANCEL_ITEM = 2,        // assigned, then removed again before a write
    DELETE_ITEM = 3,        // on the media, to be left out of CUS.CFG
    HIDE_ADD_ITEM = 4,      // to be installed but not recorded
    HIDE_CANCEL_ITEM = 5,   // a hidden addition removed again
    HIDE_DELETE_ITEM = 6,   // a hidden deletion
    HIDE_ADD_DEL_ITEM = 7,  // a queued deletion marker: installed, never recorded
};

// An entry in this state takes up its units on the media (or will once written).
inline bool CountsUnits(int32_t state) { return state == DEFAULT_ITEM || state == ADD_ITEM || state == HIDE_ADD_ITEM; }

struct MediaEntry {
    std::string typeName;        // slot type keyword: "BOOT", "DANCE", "PLAYMODE1", "SP", ...
    std::string typeLabelLang2;  // 8-bit texts, kept byte for byte
    std::string typeLabelOther;
    std::string nameLang2;
    std::string nameOther;
    int32_t customUnits = 0;
    int32_t editState = DEFAULT_ITEM;
    std::filesystem::path sourcePath;  // package (or marker) file to install; empty when read from the media
    int32_t displayIndex = 0;          // position in the working list at the last redisplay
    int32_t fpUnits = 0;
    int32_t spLevel = 0;
    int32_t rvarSkipFlag = 0;

    bool operator==(const MediaEntry&) const = default;
};

// A list of entries in insertion order, with the header text of its CUS.CFG.
struct MediaEntryList {
    std::vector<MediaEntry> entries;
    std::string headerText;

    bool operator==(const MediaEntryList&) const = default;
};

}  // namespace tw
