#include "platform/Utf8_windows.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The system's texts come as UTF-16 (FormatMessageW) and are shown beside the program's UTF-8 ones.
TEST(Utf8FromWide, ConvertsEveryPlane) {
    EXPECT_EQ(Utf8FromWide(L""), "");
    EXPECT_EQ(Utf8FromWide(L"Acc\u00e8s refus\u00e9."), "Acc\xc3\xa8s refus\xc3\xa9.");
    EXPECT_EQ(Utf8FromWide(L"\u30a2\u30af\u30bb\u30b9"), "\xe3\x82\xa2\xe3\x82\xaf\xe3\x82\xbb\xe3\x82\xb9");
    EXPECT_EQ(Utf8FromWide(L"\xd83c\xdfb5"), "\xf0\x9f\x8e\xb5");  // U+1F3B5, a surrogate pair
    EXPECT_EQ(Utf8FromWide(L"a\xd83c"), "a\xef\xbf\xbd");          // an unpaired half
}

TEST(Utf8FromWide, LongTextKeepsPairsWhole) {
    // The pair straddles the point where a long text is cut into pieces.
    std::wstring wide((1 << 16) - 1, L'a');
    wide += L"\xd83c\xdfb5";
    const std::string utf8 = Utf8FromWide(wide);
    EXPECT_EQ(utf8, std::string((1 << 16) - 1, 'a') + "\xf0\x9f\x8e\xb5");
}

}  // namespace
}  // namespace tw
