/*
 * Converts text the way a C text-mode reader using strtok and atoi would. The three pieces share
 * no state.
 */
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>

namespace tw {

std::vector<std::string> TextPieces(std::string_view content, size_t maxPiece) {
    std::string text;
    text.reserve(content.size());
    // Only a CR directly before an LF is dropped; a lone CR stays in the text.
    for (size_t i = 0; i < content.size(); ++i)
        if (!(content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')) text += content[i];

    std::vector<std::string> pieces;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        // For "ab\ncdef" with maxPiece 3, the pieces are "ab\n", "cde" and "f". maxPiece must be
        // at least 1 for the loop to advance.
        if (length > maxPiece) length = maxPiece;
        pieces.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return pieces;
}

std::optional<std::string_view> Tokenizer::Next(std::string_view delimiters) {
    size_t start = text_.find_first_not_of(delimiters, position_);
    if (start == std::string_view::npos) {
        position_ = text_.size();
        return std::nullopt;
    }
    size_t end = text_.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = text_.size();
    // Skips only the delimiter that ended the token; the next call skips any further delimiters,
    // so "a,,b" yields "a" and then "b".
    position_ = end < text_.size() ? end + 1 : end;
    return text_.substr(start, end - start);
}

int32_t ToInt(std::optional<std::string_view> token) {
    if (!token) return 0;
    std::string_view s = *token;
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    constexpr long long kLimit = static_cast<long long>(INT32_MAX) + 1;
    long long value = 0;
    // Clamping while the digits accumulate keeps long digit runs from overflowing. Keeping 2^31
    // lets "-2147483648" and longer negatives give INT32_MIN, while "3000000000" becomes
    // INT32_MAX.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = std::min(value * 10 + (s[i] - '0'), kLimit);
    if (negative) value = -value;
    return static_cast<int32_t>(std::min<long long>(value, INT32_MAX));
}

}  // namespace tw
