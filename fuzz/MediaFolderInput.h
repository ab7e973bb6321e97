#pragma once
// The input of fuzz_media_open: what stands at each of the paths a media open reads (and at a few
// it passes by), one part per path of kMediaPaths in order, the parts separated by kPartSeparator.
// A part's first byte says what stands there: 'd' a folder, '-' nothing, any other byte a regular
// file that holds the rest of the part. A path without a part holds nothing.

#include <string>
#include <string_view>
#include <vector>

namespace tw::fuzz {

inline constexpr std::string_view kPartSeparator = "\n--TW--\n";

// Relative media paths, backslash-separated as the formats write them.
inline constexpr std::string_view kMediaPaths[] = {
    "FLASHPOD.IND",
    "ZEPH-Q\\APP\\VERSION",
    "ZEPH-Q\\APP\\DATA\\P\\CUSVER",
    "ZEPH-Q\\APP\\DATA\\P\\CUS.CFG",
    "ZEPH-Q\\APP\\DATA\\P\\GVAR",
    "TWJOURNL\\JOURNAL",
    "TWJOURNL\\C1",
    "TWJOURNL\\C2",
    "TWJOURNL\\LOCK",
    "NIMA.IND",
    "ZEPH-Q\\APP\\DATA\\P\\RVAR",
    "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA",
    "EXTRA.TXT",
};

inline constexpr char kFolderPart = 'd';
inline constexpr char kNothingPart = '-';
inline constexpr char kFilePart = 'f';

// The parts of `input`, in order.
inline std::vector<std::string_view> SplitParts(std::string_view input) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t end = input.find(kPartSeparator);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos) return parts;
        input.remove_prefix(end + kPartSeparator.size());
    }
}

// The input that `parts` make.
inline std::string JoinParts(const std::vector<std::string>& parts) {
    std::string input;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) input += kPartSeparator;
        input += parts[i];
    }
    return input;
}

}  // namespace tw::fuzz
