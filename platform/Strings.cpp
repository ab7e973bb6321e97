/*
 * Looks up texts by number in a table that is fixed at compile time and sorted by number, and
 * lists which numbers are messages. An entry that does not name a use counts as a message, and
 * MessageTextIds returns those numbers in table order.
 */
#include "platform/Strings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace tw {
namespace {

// What a text is for: a message box, a chooser's prompt, a label or header, a tooltip, or a value
// the program reads as configuration.
enum class TextUse { Message, Prompt, Label, Tooltip, Setting };

// One row of the table holds its number, its text and how the program uses the text. Two numbers
// may carry the same text, because lookup goes by number only.
struct Entry {
    int id;
    std::string_view text;
    // Every text is a message unless it says otherwise, so a new message cannot go unnoticed.
    TextUse use = TextUse::Message;
};

// Sorted by number.
constexpr std::array kTable{
    Entry{61204, "Select the Flashpod drive.", TextUse::Prompt},
    Entry{61207, "Insufficient memory on the Flashpod."},
    Entry{61208, "Flashpod is write-protected."},
    Entry{61209, "Flashpod is read-only."},
    Entry{61210, "Custom data will be written to the Flashpod.\nContinue with write?"},
    Entry{61211, "Flashpod is read-only."},
    Entry{61212, "This application is already running."},
    Entry{61214, "No data found on the specified drive. Please specify a Flashpod drive."},
    Entry{61215,
          "The version of this Flashpod is incompatible with the application.  Check to see that the "
          "Flashpod you are using is the correct one."},
    Entry{61216, "Unused", TextUse::Label},
    Entry{61217, "Not Customized", TextUse::Label},
    Entry{61218, "Custom Type", TextUse::Label},
    Entry{61219, "Custom Data Name", TextUse::Label},
    Entry{61220, "Custom/FP", TextUse::Label},
    Entry{61231, "Select a Custom Data package to view its description.", TextUse::Label},
    Entry{61232, "Choose a folder.", TextUse::Prompt},
    Entry{61233,
          "KAVO SOUL 2 is not compatible with the formatting on this Flashpod media.  \nFor details, please "
          "click Help."},
    Entry{61234, "Custom Data has not been written to the Flashpod. Do you still wish to exit?"},
    Entry{61235,
          "The language of KAVO Tailwright2 and KAVO SOUL2 are different. No customization can be performed."},
    Entry{61236, "VEXA\\Tailwright", TextUse::Setting},
    Entry{61238, "Do you wish to eject the Flashpod?"},
    Entry{61239, "Flashpod ejected."},
    Entry{61240, "There are insufficient Custom Units available."},
    Entry{61241, "Could not eject the Flashpod."},
    Entry{61242, "Necessary files not found on the Flashpod."},
    Entry{61243, "This Custom Data is invalid."},
    Entry{61244, "In order to customize this Flashpod, KAVO Tailwright2 must be updated."},
    Entry{61247, "112", TextUse::Setting},
    Entry{61248, "The same Custom folder exists in the copy destination."},
    Entry{61249, "US", TextUse::Setting},
    Entry{61253, "Space Remaining :", TextUse::Label},
    Entry{61254, "Specify the Flashpod drive path.", TextUse::Tooltip},
    Entry{61255, "Trash", TextUse::Tooltip},
    Entry{61256, "Add Custom Data Button", TextUse::Tooltip},
    Entry{61258, "There are insufficient FP Units available."},
    Entry{61260, "KAVO SOUL", TextUse::Label},
    Entry{61261, "KAVO SOUL", TextUse::Label},
    Entry{61262,
          "An error occurred during file writing. Some files are modified for KAVO SOUL. The KAVO SOUL data "
          "files are broken. Please contact your local KAVO Helpdesk for customer support."},
    Entry{61263,
          "There are extra, unused files on the KAVO SOUL Flashpod.  Please delete files other than "
          "FLASHPOD.IND and those outside the /ZEPH-Q directory."},
};

// Text depends on this order for its binary search. An entry out of order stops the build instead
// of becoming unreachable at run time.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

}  // namespace

// Walks the whole sorted table, so the numbers come out in ascending order. Label, Prompt, Tooltip
// and Setting entries are left out.
std::vector<int> MessageTextIds() {
    std::vector<int> ids;
    for (const auto& entry : kTable)
        if (entry.use == TextUse::Message) ids.push_back(entry.id);
    return ids;
}

// lower_bound gives the first entry whose number is not below `id`, and only an exact match
// returns a text. For 61205 the search stops at 61207, the numbers differ, and an empty view comes
// back. A number above the last entry also gives an empty view.
std::string_view Text(int id) {
    auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                               [](const Entry& e, int wanted) { return e.id < wanted; });
    // The view points into string literals, so it stays valid for the whole run.
    return it != kTable.end() && it->id == id ? it->text : std::string_view{};
}

}  // namespace tw
