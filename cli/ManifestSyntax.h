#pragma once
// The words of a package manifest and of what `inspect` prints in the same form: tokens split at
// blanks, double-quoted tokens with escapes, comments from a '#' that starts a token, numbers in
// decimal or hexadecimal, and the names of the member actions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::cli {

struct ManifestToken {
    std::string text;     // escapes resolved
    bool quoted = false;
};

// The tokens of one line. Outside quotes, blanks separate tokens and a '#' at the start of a token
// begins a comment; inside double quotes, \\ \" \n \r \t and \xHH stand for their bytes. Nothing,
// with `error` set, for an unterminated quote or an unknown escape.
std::optional<std::vector<ManifestToken>> SplitManifestLine(std::string_view line, std::string& error);

// `bytes` as one token that SplitManifestLine reads back: as it is when it needs no quotes, else
// quoted with escapes for quotes, backslashes and control bytes (other bytes are kept, so UTF-8
// text stays readable).
std::string QuoteForManifest(std::string_view bytes);

// A number written in decimal or as 0x followed by hexadecimal digits, with an optional sign.
// Nothing for anything else or a number beyond 64 bits.
std::optional<int64_t> ParseManifestNumber(std::string_view token);

// The name of a member action ("copy" for 1, ...); empty for a code without one.
std::string_view ActionName(int32_t action);
// The action a name or a number stands for.
std::optional<int32_t> ParseAction(std::string_view token);

}  // namespace tw::cli
