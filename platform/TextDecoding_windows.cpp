#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/TextDecoding.h"
#include "platform/Utf8_windows.h"

namespace tw {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Appends the UTF-16 form of `size` bytes; false, with nothing appended, when the code page
// rejects any of them.
bool AppendStrict(UINT codePage, const char* bytes, int size, std::wstring& out) {
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (length <= 0) return false;
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(length));
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, out.data() + at, length) != length) {
        out.resize(at);
        return false;
    }
    return true;
}

std::wstring ToWide(UINT codePage, std::string_view bytes) {
    std::wstring wide;
    if (bytes.size() <= static_cast<size_t>(INT_MAX) &&
        AppendStrict(codePage, bytes.data(), static_cast<int>(bytes.size()), wide)) {
        return wide;
    }
    // Character by character, so that one bad byte costs one replacement character and the rest
    // still decodes. A lead byte takes its trail byte with it; a lead byte at the end stands alone
    // and is rejected.
    wide.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        int size = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (AppendStrict(codePage, bytes.data() + i, size, wide)) {
            i += static_cast<size_t>(size);
        } else {
            wide += kReplacement;
            ++i;
        }
    }
    return wide;
}

}  // namespace

std::string DecodeForDisplay(std::string_view bytes, int languageIndex) {
    return Utf8FromWide(ToWide(languageIndex == 2 ? 932 : 1252, bytes));
}

}  // namespace tw
