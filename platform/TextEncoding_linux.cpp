#include <iconv.h>

#include <cerrno>
#include <initializer_list>

#include "platform/TextEncoding.h"

namespace tw {
namespace {

// A converter from UTF-8 to the first of `names` that glibc knows; (iconv_t)-1 when none is.
iconv_t OpenTo(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        iconv_t converter = iconv_open(name, "UTF-8");
        if (converter != reinterpret_cast<iconv_t>(-1)) return converter;
    }
    return reinterpret_cast<iconv_t>(-1);
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> EncodeForStorage(std::string_view utf8, int languageIndex) {
    // ASCII is the same bytes in both code pages, also where no converter is installed.
    if (IsAscii(utf8)) return std::string(utf8);
    iconv_t converter = languageIndex == 2 ? OpenTo({"CP932", "SHIFT_JIS"}) : OpenTo({"CP1252", "WINDOWS-1252"});
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string out;
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char buffer[256];
    bool ok = true;
    while (ok && inLeft > 0) {
        char* next = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &next, &room);
        int error = errno;
        out.append(buffer, static_cast<size_t>(next - buffer));
        // E2BIG only means the buffer is full; anything else is a character without encoding or
        // input that is not UTF-8.
        if (done == static_cast<size_t>(-1) && error != E2BIG) ok = false;
    }
    iconv_close(converter);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace tw
