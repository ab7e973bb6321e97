#include "platform/qt/Volume.h"

#include <gtest/gtest.h>

#include "support/MediaFixture.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(QueryVolume, SizesOfTheFileSystemOfAFolderWhateverTheBytesOfItsName) {
    test::TempDir dir;
    test::TmpfsMount mount(dir.path(), "8m");
    TW_REQUIRE_TMPFS(mount);
    // A Latin-1 name, as a media written on an older PC may carry: not UTF-8.
    const fs::path folder = dir.path() / "Caf\xe9";
    fs::create_directory(folder);

    auto info = QueryVolume(folder);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->totalBytes, 8u << 20);
    EXPECT_GT(info->freeBytes, 0u);
    EXPECT_LE(info->freeBytes, info->totalBytes);
    EXPECT_GT(info->blockSize, 0u);

    EXPECT_FALSE(QueryVolume(dir.path() / "missing"));
}

}  // namespace
}  // namespace tw
