/*
 * Encodes in two strict passes. The first turns UTF-8 into UTF-16 and refuses invalid input. The
 * second turns UTF-16 into code page 932 or 1252 and refuses any character that would need the
 * default character.
 */
#include <windows.h>

#include <climits>

#include "platform/TextEncoding.h"

namespace tw {

std::optional<std::string> EncodeForStorage(std::string_view utf8, int languageIndex) {
    // A zero-length input would make the length query return 0, which reads as failure, so empty
    // text is answered here first.
    if (utf8.empty()) return std::string();
    // The conversion calls take sizes as int.
    if (utf8.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    // Each conversion is called twice: first with no output buffer to get the length, then to fill
    // a buffer of exactly that length.
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideLength) != wideLength)
        return std::nullopt;

    // No best-fit mapping: a character the code page lacks must be refused, not approximated.
    const UINT codePage = languageIndex == 2 ? 932 : 1252;
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr,
                                     &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), length, nullptr,
                            &usedDefault) != length ||
        usedDefault)
        return std::nullopt;
    return out;
}

}  // namespace tw
