#include "media/VersionFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// A VersionFile with `payload` bytes of payload and the given trailer words.
std::string VersionBytes(uint32_t payload, uint16_t word10, uint16_t word12, uint16_t word14, uint16_t region) {
    std::string bytes(16, '\0');
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<char>(payload >> (8 * i));
    bytes += std::string(payload, 'p');
    std::string first(16, '\0'), second(12, '\0');
    auto put = [](std::string& s, size_t at, uint16_t v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    put(first, 10, word10);
    put(first, 12, word12);
    put(first, 14, word14);
    put(second, 8, region);
    return bytes + first + second;
}

TEST(VersionFile, ReadsTheTrailerWords) {
    TempDir dir;
    WriteFile(dir / "VERSION", VersionBytes(300, 112, 2, 0x1234, 3));
    auto words = ReadVersionFile(dir / "VERSION");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->formatNumber, 112);
    EXPECT_EQ(words->soulVersion, 2);
    EXPECT_EQ(words->customVersion, 2);
    EXPECT_EQ(words->customVersionExtra, 0x1234);
    EXPECT_EQ(words->regionCode, 3);
}

TEST(VersionFile, MissingOrShortFilesAreUnreadable) {
    TempDir dir;
    std::string whole = VersionBytes(10, 112, 2, 0, 3);
    WriteFile(dir / "short", whole.substr(0, whole.size() - 1));
    WriteFile(dir / "huge", VersionBytes(10, 112, 2, 0, 3).replace(12, 4, "\xff\xff\xff\x7f"));
    WriteFile(dir / "head", "1234");
    for (const char* name : {"missing", "short", "huge", "head"}) EXPECT_FALSE(ReadVersionFile(dir / name)) << name;
}

}  // namespace
}  // namespace tw
