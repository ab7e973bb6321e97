#include <windows.h>

#include <algorithm>

#include "platform/Utf8_windows.h"

namespace tw {
namespace {
constexpr size_t kPiece = 1 << 16;
}  // namespace

// In pieces, so that every length fits the API's int; a piece never ends between the two halves
// of a surrogate pair.
std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    for (size_t at = 0; at < wide.size();) {
        size_t size = std::min(kPiece, wide.size() - at);
        if (at + size < wide.size() && IS_HIGH_SURROGATE(wide[at + size - 1])) --size;
        const int count = static_cast<int>(size);
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data() + at, count, nullptr, 0, nullptr, nullptr);
        if (length > 0) {
            const size_t start = out.size();
            out.resize(start + static_cast<size_t>(length));
            WideCharToMultiByte(CP_UTF8, 0, wide.data() + at, count, out.data() + start, length, nullptr, nullptr);
        }
        at += size;
    }
    return out;
}

}  // namespace tw
