// The start-up values the window and the command line share.

#include "media/ProgramSetup.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/MediaFixture.h"
#include "support/ModelHarness.h"
#include "support/TempDir.h"
#include "platform/ProgramData.h"

namespace tw {
namespace {

// Only the exact text "2" under "ID" gives region 2; "02", " 2", "3", an empty value and an absent
// key all give 3, so the value is compared as a string, not parsed as a number.
TEST(ProgramSetup, RegionTwoOnlyForAnIdOfExactlyTwo) {
    struct Case {
        std::optional<std::string> id;
        int region;
    };
    const Case cases[] = {{"2", 2}, {"02", 3}, {"3", 3}, {" 2", 3}, {"", 3}, {std::nullopt, 3}};
    for (const Case& c : cases) {
        test::MemorySettings settings;
        // A nullopt case leaves the key out entirely, so an absent key is tested apart from a key
        // that is present but empty.
        if (c.id) settings.values["ID"] = *c.id;
        EXPECT_EQ(ReadProgramSetup(settings).programRegion, c.region) << c.id.value_or("(none)");
    }
}

TEST(ProgramSetup, TakesTheStoredPathsAndLeavesMissingOnesEmpty) {
    test::MemorySettings settings;
    settings.values = {{"FpPath", "/media/pod/"}, {"CusPath", "/home/u/Custom"}};
    const ProgramSetup setup = ReadProgramSetup(settings);
    EXPECT_EQ(setup.drivePath, "/media/pod/");
    EXPECT_EQ(setup.customDataFolder, "/home/u/Custom");
    // A path with no stored key comes back as an empty string and does not make the read fail.
    EXPECT_EQ(setup.samplePath, "");
    // This build's language is not Japanese.
    EXPECT_EQ(setup.uiLanguage, 3);
}

TEST(ProgramSetup, ConfiguresTheModelWithTheCapacityTableOfTheProgramDataFolder) {
    test::TempDir dir;
    test::WriteCapacityFile(dir.path(), 2, 40, 12, 5);
    SetProgramDataFolder(dir.path());
    test::ModelHarness harness;
    ProgramSetup setup;
    setup.programRegion = 2;
    ConfigureModel(harness.model, setup);
    // The folder setting is process-wide, so it is cleared before the checks; the capacity checks
    // below can pass only if ConfigureModel read the table while the folder was still set.
    SetProgramDataFolder({});
    EXPECT_EQ(harness.model.programRegion(), 2);
    EXPECT_EQ(harness.model.uiLanguage(), 3);
    EXPECT_TRUE(harness.model.capacity().IsKnownVersion(2));
    // The 40 is the value written for version 2 by WriteCapacityFile.
    EXPECT_EQ(harness.model.capacity().MaxCustomUnits(2), 40);
}

}  // namespace
}  // namespace tw
