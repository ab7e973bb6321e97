#pragma once
// Reading the program's small text files (CUS.CFG, the capacity files) the way a C program reads
// them in text mode: line by line in pieces of limited length, fields split like strtok, numbers
// converted like atoi.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The pieces a line-by-line read of `content` gives: CR LF taken as LF, each piece running up to
// and including its LF, and no piece longer than `maxPiece` characters (a longer line comes in
// several pieces).
std::vector<std::string> TextPieces(std::string_view content, size_t maxPiece);

// Splits like the C library's strtok: leading delimiters are skipped, a token ends at the next
// delimiter, which is consumed.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}
    std::optional<std::string_view> Next(std::string_view delimiters);

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Text to integer like the C library: blanks, an optional sign, digits up to the first other
// character; 0 without digits or without a token. Values beyond 32 bits are clamped.
int32_t ToInt(std::optional<std::string_view> token);

}  // namespace tw
