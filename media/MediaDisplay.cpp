// The display model of the media side.

#include "media/MediaDisplay.h"

#include "media/MediaModel.h"
#include "media/MediaTypes.h"
#include "platform/Strings.h"

namespace tw {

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

void CMediaModel::RefreshLists(bool placeholders) {
    display = MediaDisplay{};
    int32_t i = 0;
    for (auto& entry : workingList.entries) {
        int32_t index = i++;
        const std::string& labelText = uiLanguage == 2 ? entry.typeLabelLang2 : entry.typeLabelOther;
        const std::string& name = uiLanguage == 2 ? entry.nameLang2 : entry.nameOther;
        int image = TypeImage(entry.typeName);
        entry.displayIndex = index;
        if (entry.editState >= HIDE_ADD_ITEM) continue;

        if (entry.typeName.find("PLAYMODE") != std::string::npos) {
            int game = entry.typeName == "PLAYMODE1" ? 1 : entry.typeName == "PLAYMODE2" ? 2
                                                       : entry.typeName == "PLAYMODE3"   ? 3
                                                                                         : 0;
            if (game == 0) continue;
            auto& list = display.games[game - 1];
            list.textColor = entry.editState == ADD_ITEM ? kRed : entry.editState == DELETE_ITEM ? kLightGrey : kBlack;
            list.items.insert(list.items.begin(), DisplayItem{name, image, index, {}});
            continue;
        }
        DisplayItem* top = nullptr;
        for (auto& item : display.tree)
            if (item.text == labelText) top = &item;
        if (!top) top = &display.tree.emplace_back(DisplayItem{labelText, image, index, {}});
        top->children.push_back(DisplayItem{name, image, entry.editState * kStateFactor + index, {}});
    }

    if (placeholders) {
        if (display.tree.empty())
            display.tree.push_back(DisplayItem{std::string(Text(kTextNotCustomized)), 0, kPlaceholderValue, {}});
        for (auto& list : display.games) {
            if (!list.items.empty()) continue;
            list.textColor = kBlue;
            list.items.push_back(DisplayItem{std::string(Text(kTextUnused)), 0, kPlaceholderValue, {}});
        }
    }
    RecomputeUnits();
    if (displayChanged) displayChanged();
}

}  // namespace tw
