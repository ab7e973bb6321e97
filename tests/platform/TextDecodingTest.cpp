/*
 * Checks DecodeForDisplay, which turns stored bytes into UTF-8 for display: language index 2 reads
 * Shift_JIS, and every other index reads Windows-1252. The first test pairs bytes with the
 * expected code points in both code pages, including NUL bytes and empty input. The second test
 * checks that each byte the code page cannot read becomes U+FFFD while readable text around it
 * survives.
 */
#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(DecodeForDisplay, LanguageTwoIsShiftJisOthersWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        int languageIndex;
        std::string expected;
    } cases[] = {
        {"kanji", "\x93\xFA\x96\x7B\x8C\xEA", 2, "\u65E5\u672C\u8A9E"},  // 日本語
        {"hiragana and ascii", "ID:\x82\xA0\x82\xA2", 2, "ID:\u3042\u3044"},
        {"half-width katakana", "\xB1\xB2", 2, "\uFF71\uFF72"},
        {"backslash stays a backslash", "A\\B", 2, "A\\B"},
        {"euro sign", "\x80", 3, "\u20AC"},
        {"latin letters", "Caf\xE9 \x9F", 3, "Caf\u00E9 \u0178"},
        {"quotes", "\x93Hi\x94", 3, "\u201CHi\u201D"},
        // Any language other than 2 reads Windows-1252.
        {"shift_jis bytes under language 3", "\x93\xFA", 3, "\u201C\u00FA"},
        {"language 0", "\xE9", 0, "\u00E9"},
        {"plain ascii", "PLAYMODE1", 2, "PLAYMODE1"},
        {"nul bytes are kept", std::string("A\0B", 3), 3, std::string("A\0B", 3)},
        {"empty", "", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected strings are UTF-8 literals, so each check compares the decoded bytes
        // exactly, NUL bytes included.
        EXPECT_EQ(DecodeForDisplay(c.bytes, c.languageIndex), c.expected);
    }
}

TEST(DecodeForDisplay, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"lead byte at the end", "AB\x93", "AB\uFFFD"},
        {"lead byte without a valid trail byte", "A\x81\x20" "B", "A\uFFFD B"},
        {"bytes that start no character", "\xA0\xFD\xFE\xFF" "ok", "\uFFFD\uFFFD\uFFFD\uFFFDok"},
        {"valid text after a bad byte", "\xFF\x93\xFA", "\uFFFD\u65E5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only language 2 is tried, since only a multi-byte code page has lead bytes that need a
        // trail byte; a lead byte before a space yields one replacement character and keeps the
        // space.
        EXPECT_EQ(DecodeForDisplay(c.bytes, 2), c.expected);
    }
    // A long text of bytes that are all invalid still decodes whole.
    std::string many(10000, '\xFF');
    std::string expected;
    for (int i = 0; i < 10000; ++i) expected += "\uFFFD";
    // 10000 invalid bytes map one for one to 10000 U+FFFD characters of three UTF-8 bytes each,
    // 30000 bytes in all, so a decoder that stops early or caps its output length gives a shorter
    // string.
    EXPECT_EQ(DecodeForDisplay(many, 2), expected);
}

}  // namespace
}  // namespace tw
