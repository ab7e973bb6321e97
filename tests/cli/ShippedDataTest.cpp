// The program data folder the build ships: capacity files, a deletion marker for every slot type
// in both CUSTOM versions, and sample packages that the program lists and that fit the media.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "ShippedData.h"
#include "cli/Inspect.h"
#include "engine/CustomDataPackage.h"
#include "library/CapacityTable.h"
#include "library/PackageScan.h"
#include "media/MediaTypes.h"
#include "platform/TextDecoding.h"
#include "platform/TextEncoding.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::MarkerFile;
using test::ProgramFolder;
using test::SamplePackages;

CustomDataPackage Header(const fs::path& path) {
    CustomDataPackage package;
    EXPECT_EQ(package.ReadHeader(path), 0) << path;
    return package;
}

bool Inspects(const fs::path& path) {
    std::ostringstream out;
    std::string error;
    bool ok = cli::InspectFile(path, out, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

class ShippedData : public ::testing::Test {
protected:
    ShippedData() { LoadCapacityTable(ProgramFolder(), capacity); }
    CapacityTable capacity;
};

TEST_F(ShippedData, CapacityFilesForBothVersions) {
    ASSERT_TRUE(capacity.IsKnownVersion(1));
    ASSERT_TRUE(capacity.IsKnownVersion(2));
    EXPECT_EQ(capacity.entries.size(), 2u);
    EXPECT_EQ(capacity.MaxFpUnits(1), 0);
    EXPECT_GT(capacity.MaxFpUnits(2), 0);
    // The feature demonstration leaves room for packages on either version.
    EXPECT_GT(capacity.depUnits, 0);
    for (int version : {1, 2}) EXPECT_GT(capacity.MaxCustomUnits(version), capacity.depUnits);
}

TEST_F(ShippedData, EverySlotTypeHasItsMarkerInBothVersions) {
    for (int version : {1, 2}) {
        std::set<fs::path> expected;
        for (int typeNumber = 0; typeNumber <= 24; ++typeNumber) {
            fs::path marker = MarkerFile(version, typeNumber);
            if (marker.empty()) continue;
            SCOPED_TRACE(marker);
            expected.insert(marker);
            ASSERT_TRUE(fs::is_regular_file(marker));
            EXPECT_TRUE(Inspects(marker));
            CustomDataPackage package = Header(marker);
            // Queued as a deletion, a marker hides the entries of its own type: its keyword is its
            // slot's (Game Mode 1's for the three game slots; none for the all-games marker).
            if (typeNumber >= 2 && typeNumber <= 4) {
                EXPECT_EQ(package.TypeKeyword(), "PLAYMODE1");
            } else if (typeNumber == 14) {
                EXPECT_EQ(package.TypeKeyword(), "");
            } else {
                EXPECT_EQ(TypeNumber(package.TypeKeyword()), typeNumber);
            }
            EXPECT_TRUE(package.CustomVersion() == version || package.CustomVersion2() == version);
            EXPECT_GT(package.MemberCount(), 0);
            // The INHE marker's units are held back while INHE is active: they must fit.
            EXPECT_LE(package.CustomUnits(), capacity.MaxCustomUnits(version) - capacity.depUnits);
            EXPECT_LE(package.FpUnits(), capacity.MaxFpUnits(version));
        }
        std::set<fs::path> present;
        for (const auto& entry : fs::directory_iterator(ProgramFolder() / "COMMON" / ("DATA" + std::to_string(version))))
            present.insert(entry.path());
        EXPECT_EQ(present, expected);
    }
}

TEST_F(ShippedData, SamplesCoverWhatThePackageListShows) {
    std::vector<fs::path> samples = SamplePackages();
    ASSERT_GE(samples.size(), 9u);
    std::set<std::string> keywords;
    bool anyRegion = false, japanese = false, fpUnits = false, versionOne = false;
    for (const fs::path& sample : samples) {
        SCOPED_TRACE(sample);
        EXPECT_TRUE(Inspects(sample));
        CustomDataPackage package = Header(sample);
        keywords.insert(package.TypeKeyword());
        anyRegion |= package.RegionWord() == 1;
        fpUnits |= package.FpUnits() > 0;
        versionOne |= package.CustomVersion() == 1 && package.CustomVersion2() != 2;
        if (package.RegionWord() == 2) {
            // Real Japanese: Shift_JIS that decodes whole and encodes back to the same bytes.
            for (const std::string& text : {package.TypeLabel(2), package.PackageName(2)}) {
                std::string shown = DecodeForDisplay(text, 2);
                EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos);
                EXPECT_EQ(EncodeForStorage(shown, 2), text);
                japanese |= std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            }
        }
        // Each package folder has its description and read-me.
        fs::path folder = sample.parent_path();
        ASSERT_TRUE(fs::is_regular_file(folder / "INTRO.DAT"));
        EXPECT_GT(fs::file_size(folder / "INTRO.DAT"), 0u);
        EXPECT_LE(fs::file_size(folder / "INTRO.DAT"), 1023u);
        EXPECT_TRUE(fs::is_regular_file(folder / "README.TXT"));
    }
    for (const char* keyword : {"BOOT", "DANCE", "PLAYMODE1", "ALARM", "EYESONG", "SP"}) EXPECT_TRUE(keywords.contains(keyword)) << keyword;
    EXPECT_TRUE(anyRegion);
    EXPECT_TRUE(japanese);
    EXPECT_TRUE(fpUnits);
    EXPECT_TRUE(versionOne);
}

TEST_F(ShippedData, EachRegionAndVersionListsSamplesThatFitTheDemoMedia) {
    for (int region : {2, 3}) {
        for (uint16_t version : {1, 2}) {
            SCOPED_TRACE("region " + std::to_string(region) + ", CUSTOM version " + std::to_string(version));
            // The program data folder itself is the default sample folder.
            auto listed = ScanPackageFolder(ProgramFolder(), region, 3, MediaVersions{version, static_cast<uint16_t>(region), 0});
            EXPECT_GE(listed.size(), 2u);
            // Every listed package fits beside the media's feature demonstration, and all of them
            // fit together (the game takes the demonstration's slot).
            int custom = 0, fp = 0;
            for (const PackageEntry& entry : listed) {
                EXPECT_LE(entry.customUnits, capacity.MaxCustomUnits(version) - capacity.depUnits) << entry.fileName;
                EXPECT_LE(entry.fpUnits, capacity.MaxFpUnits(version)) << entry.fileName;
                custom += entry.customUnits;
                fp += entry.fpUnits;
            }
            EXPECT_LE(custom, capacity.MaxCustomUnits(version));
            EXPECT_LE(fp, capacity.MaxFpUnits(version));
        }
    }
    // Before any media is read, each region lists its own samples and those of any region.
    std::set<std::string> us, jp;
    for (const auto& entry : ScanPackageFolder(ProgramFolder(), 3, 3, {})) us.insert(entry.fileName);
    for (const auto& entry : ScanPackageFolder(ProgramFolder(), 2, 2, {})) jp.insert(entry.fileName);
    EXPECT_TRUE(us.contains("BOOT.ADD") && jp.contains("BOOT.ADD"));
    EXPECT_TRUE(jp.contains("GREETJP.ADD") && !us.contains("GREETJP.ADD"));
    EXPECT_TRUE(us.contains("TSIGNAL.ADD") && !jp.contains("TSIGNAL.ADD"));
}

}  // namespace
}  // namespace tw
