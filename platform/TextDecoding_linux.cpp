#include <iconv.h>

#include <cerrno>
#include <initializer_list>
#include <string>

#include "platform/TextDecoding.h"

namespace tw {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// A converter to UTF-8 from the first of `names` that glibc knows; (iconv_t)-1 when none is.
iconv_t OpenFrom(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        iconv_t converter = iconv_open("UTF-8", name);
        if (converter != reinterpret_cast<iconv_t>(-1)) return converter;
    }
    return reinterpret_cast<iconv_t>(-1);
}

class Converter {
public:
    explicit Converter(int languageIndex)
        : handle_(languageIndex == 2 ? OpenFrom({"CP932", "SHIFT_JIS"}) : OpenFrom({"CP1252", "WINDOWS-1252"})) {}
    ~Converter() {
        if (ok()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    std::string Decode(std::string_view bytes) {
        std::string out;
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char buffer[256];
        while (inLeft > 0) {
            char* next = buffer;
            size_t room = sizeof buffer;
            size_t done = iconv(handle_, &in, &inLeft, &next, &room);
            int error = errno;
            out.append(buffer, static_cast<size_t>(next - buffer));
            if (done != static_cast<size_t>(-1) || error == E2BIG) continue;
            // An invalid or cut-off sequence: one replacement character for its first byte, then on.
            out.append(kReplacement);
            ++in;
            --inLeft;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::string DecodeForDisplay(std::string_view bytes, int languageIndex) {
    if (IsAscii(bytes)) return std::string(bytes);
    Converter converter(languageIndex);
    if (converter.ok()) return converter.Decode(bytes);
    // Without a converter only ASCII can be shown as it is.
    std::string out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out.append(kReplacement);
        }
    }
    return out;
}

}  // namespace tw
