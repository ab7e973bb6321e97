#pragma once
// Storage encoding of the 8-bit texts of package headers: the opposite direction of
// TextDecoding. Texts of language 2 are stored as Shift_JIS (the Windows variant, code page 932),
// all others as Windows-1252.

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The bytes that store the UTF-8 text `utf8` for `languageIndex`. Nothing when `utf8` is not valid
// UTF-8 or holds a character the code page has no byte sequence for; nothing is ever replaced or
// approximated.
std::optional<std::string> EncodeForStorage(std::string_view utf8, int languageIndex);

}  // namespace tw
