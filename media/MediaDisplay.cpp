// The display model of the media side.

#include "media/MediaDisplay.h"

#include "media/EditSession.h"
#include "engine/PackageTypes.h"
#include "media/MediaTypes.h"
#include "platform/Strings.h"
#include "platform/TextDecoding.h"

namespace tw {

// The state part is the value divided by 65536: 65541 is state 1, red; 524288 is a placeholder,
// blue. Values from 589824 upward are always black.
Rgb TreeItemColor(int32_t value, bool selectedWithFocus) {
    if (selectedWithFocus) return kSelectedGrey;
    if (value < kPlaceholderLast + 1) {
        switch (value / kStateFactor) {
            case ADD_ITEM:
                return kRed;
            case DELETE_ITEM:
                return kLightGrey;
            case kPlaceholderValue / kStateFactor:
                return kBlue;
            default:
                break;
        }
    }
    return kBlack;
}

namespace {

// The raw bytes are kept beside the decoded text so that tree items can be grouped by comparing
// bytes.
DisplayItem Item(const std::string& bytes, int language, int image, int32_t value) {
    return DisplayItem{DecodeForDisplay(bytes, language), bytes, image, value, {}};
}

DisplayItem Placeholder(int textId) {
    std::string text(Text(textId));
    return DisplayItem{text, text, 0, kPlaceholderValue, {}};
}

}  // namespace

// Every entry, hidden ones too, gets its list position as its display index before being skipped,
// so item values stay valid positions in the working list.
void EditSession::Refresh(bool placeholders) {
    display_ = MediaDisplay{};
    const int language = context_.uiLanguage;
    int32_t index = 0;
    for (auto& entry : working_.entries) {
        const int32_t i = index++;
        entry.displayIndex = i;
        if (entry.editState >= HIDE_ADD_ITEM) continue;
        const std::string& label = language == 2 ? entry.typeLabelLang2 : entry.typeLabelOther;
        const std::string& name = language == 2 ? entry.nameLang2 : entry.nameOther;
        const int image = TypeImage(entry.typeName);

        if (entry.typeName.find("PLAYMODE") != std::string::npos) {
            // Another keyword holding "PLAYMODE" is shown nowhere.
            const int game = GameModeOf(entry.typeName);
            if (game == 0) continue;
            auto& list = display_.games[game - 1];
            // Each game item is inserted at the top, so the last entry of a mode ends up first.
            // Its state sets the list colour; its value is the bare index (state part 0).
            list.textColor = entry.editState == ADD_ITEM ? kRed : entry.editState == DELETE_ITEM ? kLightGrey : kBlack;
            list.items.insert(list.items.begin(), Item(name, language, image, i));
            continue;
        }
        DisplayItem* top = nullptr;
        // Children are grouped under the first top item with the same label bytes. That item's
        // value is the index of the entry that created it. Each child's value adds its state times
        // 65536.
        for (auto& item : display_.tree)
            if (item.bytes == label) top = &item;
        if (!top) top = &display_.tree.emplace_back(Item(label, language, image, i));
        top->children.push_back(Item(name, language, image, entry.editState * kStateFactor + i));
    }

    if (placeholders) {
        if (display_.tree.empty()) display_.tree.push_back(Placeholder(kTextNotCustomized));
        for (auto& list : display_.games) {
            if (!list.items.empty()) continue;
            list.textColor = kBlue;
            list.items.push_back(Placeholder(kTextUnused));
        }
    }
    // Every redisplay ends by recomputing units, so the free units always follow the working list.
    RecomputeUnits();
}

}  // namespace tw
