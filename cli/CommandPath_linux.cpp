// On Linux a path is a string of bytes that need not be UTF-8 (a folder named in Shift_JIS or
// Latin-1). The words of the command line keep every byte: what is UTF-8 becomes its characters,
// every other byte the lone surrogate U+DC80 + byte, which no UTF-8 text decodes to, so that
// CommandPath gives back exactly the bytes that were typed.

#include "cli/CommandLine.h"

namespace tw::cli {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing
// beyond U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(byte(i))) return 0;
    const unsigned char second = byte(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

QString DecodeWord(std::string_view bytes) {
    QString word;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = SequenceLength(bytes, at);
        if (length == 0) {
            word += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
        } else {
            word += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
            at += length;
        }
    }
    return word;
}

}  // namespace

QString PathText(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string& bytes = path.native();
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = SequenceLength(bytes, at);
        if (length == 0 || bytes[at] == '%') {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            text += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
            ++at;
        } else {
            text.append(bytes, at, length);
            at += length;
        }
    }
    return QString::fromStdString(text);
}

QString CommandWord(const std::filesystem::path& path) { return DecodeWord(path.native()); }

QStringList CommandWords(int argc, char* argv[]) {
    QStringList words;
    for (int i = 0; i < argc; ++i) words << DecodeWord(argv[i]);
    return words;
}

std::filesystem::path CommandPath(const QString& argument) {
    std::string bytes;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument[i].unicode();
        const bool pairStart = QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
                               QChar::isLowSurrogate(argument[i + 1].unicode());
        if (pairStart) {
            bytes += argument.mid(i, 2).toUtf8().toStdString();
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else {
            bytes += QString(QChar(unit)).toUtf8().toStdString();
        }
    }
    return std::filesystem::path(bytes);
}

}  // namespace tw::cli
