/*
 * Checks that FormatChangeList writes a 12-byte header and 12-byte records that the loader reads
 * back to the same changes. It also checks that every byte the loader skips is zero, and that it
 * refuses more than 65535 records and tags that are not four characters long.
 */
#include "engine/VarChangeList.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(FormatChangeList, ReadsBackThroughTheLoaderWithTheUnreadBytesZero) {
    const std::vector<VarChange> changes = {
        {0, VarChange::kSet, -1}, {65535, VarChange::kAnd, 0x7FFFFFFF}, {40, VarChange::kOr, INT32_MIN}, {3, 9, 12}};
    TempDir dir;
    for (std::string_view tag : kChangeListTags) {
        SCOPED_TRACE(tag);
        auto bytes = FormatChangeList(tag, changes);
        ASSERT_TRUE(bytes.has_value());
        // The builder of the tests writes the same fields; only its unread bytes differ.
        std::string expected = test::ChangeListImage(tag, {{0, 1, -1}, {65535, 5, 0x7FFFFFFF}, {40, 6, INT32_MIN}, {3, 9, 12}});
        ASSERT_EQ(bytes->size(), expected.size());
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            // The unread bytes are header bytes 6 to 11 and the last four bytes of each record.
            // For example, byte 20 is offset 8 of record 0 and must be zero, while byte 19 must
            // match the builder.
            bool unread = (i >= 6 && i < 12) || (i >= 12 && (i - 12) % 12 >= 8);
            EXPECT_EQ((*bytes)[i], unread ? '\0' : expected[i]) << "byte " << i;
        }
        WriteFile(dir / "list", *bytes);
        // The loader keeps index 65535 although this object holds only 128 variables.
        VarFile file(128);
        ASSERT_EQ(file.LoadChanges(dir / "list"), 0);
        EXPECT_EQ(file.changes(), changes);
    }
}

TEST(FormatChangeList, CountsFromNoneToTheLimitOfItsField) {
    EXPECT_EQ(FormatChangeList("GCFG", {}), std::string("GCFG\0\0\0\0\0\0\0\0", 12));
    // 65535 records give 12 + 12 × 65535 = 786432 bytes.
    EXPECT_EQ(FormatChangeList("GCFG", std::vector<VarChange>(65535))->size(), 12u + 12u * 65535u);
    EXPECT_FALSE(FormatChangeList("GCFG", std::vector<VarChange>(65536)).has_value());
    EXPECT_FALSE(FormatChangeList("GCF", {}).has_value());
    EXPECT_FALSE(FormatChangeList("GCFGX", {}).has_value());
}

}  // namespace
}  // namespace tw
