/*
 * Checks EncodeForStorage, the reverse of DecodeForDisplay: UTF-8 text becomes Shift_JIS bytes for
 * language index 2 and Windows-1252 bytes for any other index, or no value when the text cannot be
 * stored. The first test also decodes each result back, so both directions agree on every case.
 * The second lists texts refused either because the code page has no exact mapping or because the
 * input is not well-formed UTF-8. The third converts a long text in one piece.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include "platform/TextDecoding.h"

namespace tw {
namespace {

TEST(EncodeForStorage, LanguageTwoIsShiftJisOthersWindows1252) {
    struct Case {
        const char* name;
        std::string utf8;
        int languageIndex;
        std::string expected;
    } cases[] = {
        {"kanji", "\u65E5\u672C\u8A9E", 2, "\x93\xFA\x96\x7B\x8C\xEA"},
        {"hiragana and ascii", "ID:\u3042\u3044", 2, "ID:\x82\xA0\x82\xA2"},
        {"half-width katakana", "\uFF71\uFF72", 2, "\xB1\xB2"},
        {"long vowel mark", "\u30B2\u30FC\u30E0", 2, "\x83\x51\x81\x5B\x83\x80"},
        {"euro sign", "\u20AC", 3, "\x80"},
        {"latin letters", "Caf\u00E9 \u0178", 3, "Caf\xE9 \x9F"},
        {"language 0 is Windows-1252", "\u00E9", 0, "\xE9"},
        {"plain ascii", "PLAYMODE1", 2, "PLAYMODE1"},
        {"empty", "", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = EncodeForStorage(c.utf8, c.languageIndex);
        // A failed ASSERT ends the whole test, not just this case, before *bytes could read an
        // empty optional.
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.expected);
        // Decoding gives the text back.
        EXPECT_EQ(DecodeForDisplay(*bytes, c.languageIndex), c.utf8);
    }
}

TEST(EncodeForStorage, RefusesWhatTheCodePageCannotHoldOrIsNotUtf8) {
    struct Case {
        const char* name;
        std::string utf8;
        int languageIndex;
    } cases[] = {
        {"kanji in Windows-1252", "\u65E5", 3},
        {"euro sign in Shift_JIS", "\u20AC", 2},
        {"emoji in Shift_JIS", "A\U0001F600", 2},
        {"a character with only a best-fit mapping", "\u0100", 3},
        {"cut-off UTF-8 sequence", "ab\xE6\x97", 2},
        {"stray continuation byte", "a\x80" "b", 3},
        {"Latin-1 bytes that are not UTF-8", "Caf\xE9", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The best-fit case shows that only exact mappings count: a substituted look-alike
        // character would make this hold a value.
        EXPECT_FALSE(EncodeForStorage(c.utf8, c.languageIndex).has_value());
    }
}

TEST(EncodeForStorage, LongTextsConvertWhole) {
    std::string utf8;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        utf8 += "\u3042";
        expected += "\x82\xA0";
    }
    // 500 characters of three UTF-8 bytes each, 1500 bytes, must become 1000 bytes; comparing the
    // optional with a string checks both that a value exists and that none of it was dropped.
    EXPECT_EQ(EncodeForStorage(utf8, 2), expected);
}

}  // namespace
}  // namespace tw
