/*
 * Tests FillFolderBox, which builds the folder choice list from the program folder, the sample
 * path setting and the folder last used. A relative sample path is joined to the program folder,
 * and an empty one gives the program folder itself. A last-used folder is put first and made
 * current. It is dropped when it equals an existing item as whole text, ignoring letter case.
 */
#include "library/FolderBox.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(FillFolderBox, SampleFolderFirstThenTheFolderLastUsed) {
    struct Case {
        const char* what;
        std::string_view samplePath;
        std::string_view cusPath;
        std::vector<fs::path> items;
        fs::path current;
    } cases[] = {
        {"no settings: the program folder alone", "", "", {"/opt/tw/"}, "/opt/tw/"},
        {"sample folder", "Sample", "", {"/opt/tw/Sample"}, "/opt/tw/Sample"},
        {"folder last used goes first and is current",
         "Sample",
         "/home/u/Custom",
         {"/home/u/Custom", "/opt/tw/Sample"},
         "/home/u/Custom"},
        {"the same folder in other letter case is kept once", "Sample", "/OPT/TW/sample", {"/opt/tw/Sample"},
         "/opt/tw/Sample"},
        {"the same folder exactly", "", "/opt/tw/", {"/opt/tw/"}, "/opt/tw/"},
        // The whole text is compared: a trailing separator makes another item.
        {"whole text only", "Sample", "/opt/tw/Sample/", {"/opt/tw/Sample/", "/opt/tw/Sample"}, "/opt/tw/Sample/"},
    };
    for (const auto& c : cases) {
        // "/OPT/TW/sample" equals "/opt/tw/Sample" but for case, so one item remains, spelled as
        // the sample path gives it, and that item is current.
        FolderBox box = FillFolderBox("/opt/tw/", c.samplePath, c.cusPath);
        EXPECT_EQ(box.items, c.items) << c.what;
        EXPECT_EQ(box.current, c.current) << c.what;
    }
}

}  // namespace
}  // namespace tw
