#pragma once
// Display decoding of the 8-bit texts of package headers and CUS.CFG. The bytes themselves are
// kept and written back unchanged everywhere else; only what is shown is decoded.

#include <string>
#include <string_view>

namespace tw {

// `bytes` as UTF-8 for display: texts of language 2 are read as Shift_JIS (the Windows variant,
// code page 932), all others as Windows-1252. Every byte is decoded, NUL bytes included. A byte
// that does not start a valid character becomes U+FFFD and decoding goes on with the next byte.
std::string DecodeForDisplay(std::string_view bytes, int languageIndex);

}  // namespace tw
