// ParseCustomList on the input as the text of a CUS.CFG, then FormatCustomList of what it read:
// the written text must read back to a list that is written the same way again, so that a media's
// list survives a write (every field of a written line is a non-empty text without separators).
// That holds while each written line fits the reader's line length, as every line the program
// writes from package headers does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "media/CustomList.h"

namespace {

using tw::fuzz::Check;

// The reader's pieces are at most 2047 characters, its line feed included.
bool LinesFitTheReader(std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end + 1 - start > 2047) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tw::fuzz::AsText(data, size);
    tw::MediaEntryList list;
    list.headerText = "before";
    // The feature demonstration keeps its 20 units when the capacity table gives 20.
    tw::ParseCustomList(text, list, 20);
    for (const auto& entry : list.entries) {
        Check(!entry.typeName.empty() && entry.typeName.find_first_of("\t\n") == std::string::npos,
              "a field is a token without separators");
        Check(entry.typeName != "KAVOWARE", "a header line is no entry");
    }
    if (text.find("KAVOWARE") == std::string_view::npos) Check(list.headerText == "before", "no header line, no new header");

    const std::string written = tw::FormatCustomList(list);
    Check(written.starts_with("KAVOWARE\t"), "the written list starts with its header line");
    if (!LinesFitTheReader(written)) return 0;
    tw::MediaEntryList again;
    tw::ParseCustomList(written, again, 20);
    Check(again.entries.size() == list.entries.size(), "the written list holds every entry");
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const auto& a = list.entries[i];
        const auto& b = again.entries[i];
        Check(a.customUnits == b.customUnits && a.fpUnits == b.fpUnits && a.spLevel == b.spLevel &&
                  a.rvarSkipFlag == b.rvarSkipFlag,
              "the numbers read back as written");
    }
    Check(tw::FormatCustomList(again) == written, "the written list reads back as written");
    return 0;
}
