#pragma once
// UTF-16 text of the Windows API as the UTF-8 every text of the program is kept in.

#include <string>
#include <string_view>

namespace tw {

// `wide` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace tw
