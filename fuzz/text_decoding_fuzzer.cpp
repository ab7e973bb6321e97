// DecodeForDisplay on arbitrary bytes, as a language-2 text (Shift_JIS) and as any other
// (Windows-1252): the result must be valid UTF-8 whatever the bytes are, ASCII must come out as it
// went in, every Windows-1252 byte must give one character, and a Shift_JIS character takes one or
// two bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/TextDecoding.h"

namespace {

using tw::fuzz::Check;

// The number of characters in `text`; nothing when it is not valid UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF are not).
std::optional<size_t> Utf8Characters(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t value;
        if (lead < 0x80) {
            length = 1, value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07u;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = value << 6 | (next & 0x3Fu);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        i += length;
    }
    return count;
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = tw::fuzz::AsText(data, size);
    const std::string japanese = tw::DecodeForDisplay(bytes, 2);
    const std::string western = tw::DecodeForDisplay(bytes, 3);
    const auto japaneseCount = Utf8Characters(japanese);
    const auto westernCount = Utf8Characters(western);
    Check(japaneseCount.has_value() && westernCount.has_value(), "the display text is valid UTF-8");
    Check(*westernCount == size, "every Windows-1252 byte is one character");
    Check(*japaneseCount <= size && 2 * *japaneseCount >= size, "a Shift_JIS character takes one or two bytes");
    if (IsAscii(bytes)) Check(japanese == bytes && western == bytes, "ASCII is shown as it is");
    Check(tw::DecodeForDisplay(bytes, 1) == western, "every language but 2 reads Windows-1252");
    return 0;
}
