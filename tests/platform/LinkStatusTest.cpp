/*
 * Checks that LinkStatus reports a link as a link instead of following it, and how it reports
 * missing and empty paths.
 */
#include "platform/LinkStatus.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// The error code is dropped, so any failure shows only through the returned type, such as
// not_found.
fs::file_type TypeOf(const fs::path& path) {
    std::error_code error;
    return LinkStatus(path, error).type();
}

TEST(LinkStatus, FilesAndFoldersAreWhatTheyAre) {
    TempDir dir;
    WriteFile(dir / "file.dat", "x");
    fs::create_directories(dir / "folder");
    EXPECT_EQ(TypeOf(dir / "file.dat"), fs::file_type::regular);
    EXPECT_EQ(TypeOf(dir / "folder"), fs::file_type::directory);
    EXPECT_EQ(TypeOf(dir / "missing"), fs::file_type::not_found);
    // An empty path reads as not_found, just like a missing file.
    EXPECT_EQ(TypeOf(""), fs::file_type::not_found);
}

TEST(LinkStatus, LinksAreLinksWhateverTheyPointTo) {
    TW_REQUIRE_LINKS();
    TempDir dir;
    WriteFile(dir / "file.dat", "x");
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "file.dat", dir / "to-file");
    fs::create_directory_symlink(dir / "folder", dir / "to-folder");
    fs::create_symlink(dir / "missing", dir / "dangling");
    // Even the dangling link, whose target does not exist, reports symlink rather than not_found.
    for (const char* link : {"to-file", "to-folder", "dangling"})
        EXPECT_EQ(TypeOf(dir / link), fs::file_type::symlink) << link;
}

}  // namespace
}  // namespace tw
