/*
 * Checks that MediaFileAt recognizes a member path as a MediaFile only at that file's own
 * location, and that ArchiveOfKind and MediaPathOf convert between archive kinds, MediaFile values
 * and paths. The cases show that letter case, slash style, a doubled separator and a leading ".\"
 * make no difference. ODA names under APP\DATA\P, variable names under MW\DATA\P, bare names,
 * extra components and cut-short names match no file.
 */
#include "engine/InstallLayout.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(InstallLayout, MediaFilesAreKnownOnlyAtTheirOwnPaths) {
    struct Case {
        const char* path;
        std::optional<MediaFile> file;
    };
    const Case cases[] = {
        {"ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", MediaFile::Audio},
        {"zeph-q/mw/data/p/motion.oda", MediaFile::Motion},
        {"ZEPH-Q\\MW\\DATA\\P\\\\LED.ODA", MediaFile::Led},
        {".\\ZEPH-Q\\MW\\DATA\\P\\DYNAUDIO.ODA", MediaFile::Dynaudio},
        {"ZEPH-Q\\MW\\DATA\\P\\HDDYNAUD.ODA", MediaFile::Hddynaud},
        {"ZEPH-Q\\APP\\DATA\\P\\GVAR", MediaFile::Gvar},
        {"ZEPH-Q\\APP\\DATA\\P\\rvar", MediaFile::Rvar},
        {"ZEPH-Q\\APP\\DATA\\P\\FVAR", MediaFile::Fvar},
        {"ZEPH-Q\\APP\\DATA\\P\\AUDIO.ODA", std::nullopt},
        {"ZEPH-Q\\MW\\DATA\\P\\GVAR", std::nullopt},
        {"AUDIO.ODA", std::nullopt},
        {"ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA\\X", std::nullopt},
        {"ZEPH-Q\\MW\\DATA\\P\\AUDIO.OD", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MediaFileAt(c.path), c.file) << c.path;
}

TEST(InstallLayout, ArchiveKinds) {
    EXPECT_EQ(ArchiveOfKind(0), MediaFile::Motion);
    EXPECT_EQ(ArchiveOfKind(1), MediaFile::Audio);
    EXPECT_EQ(ArchiveOfKind(2), MediaFile::Led);
    EXPECT_EQ(ArchiveOfKind(3), MediaFile::Dynaudio);
    EXPECT_EQ(ArchiveOfKind(4), MediaFile::Hddynaud);
    // Kinds 0 to 4 are the only archive kinds with a file; 5 and kNoArchive give none.
    EXPECT_EQ(ArchiveOfKind(5), std::nullopt);
    EXPECT_EQ(ArchiveOfKind(kNoArchive), std::nullopt);
    EXPECT_EQ(MediaPathOf(MediaFile::Hddynaud), "ZEPH-Q\\MW\\DATA\\P\\HDDYNAUD.ODA");
    EXPECT_EQ(MediaPathOf(MediaFile::Fvar), "ZEPH-Q\\APP\\DATA\\P\\FVAR");
}

}  // namespace
}  // namespace tw
