// make-media: the demo media opens with the media model on a real small file system, with the
// capacity files the build ships, and its variable files and archives load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "engine/GzipFile.h"
#include "engine/OdaArchive.h"
#include "engine/VarFile.h"
#include "media/MediaModel.h"
#include "platform/Messages.h"
#include "platform/ProgramData.h"
#include "support/MediaFixture.h"
#include "support/ModelHarness.h"
#include "support/TempDir.h"

namespace tw::cli {
namespace {

using test::TempDir;
using test::TmpfsMount;
using test::WriteFile;

// Each test gets a scratch folder with a tmpfs mounted on its "media" subfolder, and a model
// harness whose model is configured with the shipped capacity table before any test body runs.
class MakeMedia : public ::testing::Test {
protected:
    MakeMedia() : mount(dir / "media") {
        // The capacity files the build put beside the programs, and the real volume of the tmpfs.
        CapacityTable capacity;
        // The table must be filled before Configure, which is handed the loaded table as a whole.
        LoadCapacityTable(ExecutableFolder(), capacity);
        model.Configure(3, 3, capacity);
        harness.realVolume = true;
    }

    fs::path media() const { return dir / "media"; }
    QString mediaArgument() const { return QString::fromStdString(media().string()); }

    // Loads one archive from the media's ZEPH-Q/MW/DATA/P folder and returns its member names in
    // index order; the load is checked with EXPECT rather than ASSERT because gtest's fatal
    // assertions only work in functions returning void.
    std::vector<std::string> MemberNames(const std::string& archive) {
        OdaArchive loaded;
        EXPECT_EQ(loaded.Load(media() / "ZEPH-Q/MW/DATA/P" / archive), 0) << archive;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < loaded.MemberCount(); ++i) names.emplace_back(loaded.MemberName(i));
        return names;
    }

    // Declared before mount so that dir is already built when the constructor's initializer
    // computes dir / "media"; members are initialized in declaration order, not in the order of
    // the initializer list.
    TempDir dir;
    TmpfsMount mount;
    test::ModelHarness harness;
    // Bound to the harness's own members, which exist because harness is declared above these
    // references.
    CMediaModel& model = harness.model;
    RecordingMessages& messages = harness.messages;
};

// With only the path, make-media uses its defaults, which the checks show as SOUL and CUSTOM
// version 2 and region 3; opening the result must add no message.
TEST_F(MakeMedia, TheDemoMediaOpensWithItsVariableFilesAndArchives) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(RunMakeMedia({mediaArgument()}), kExitDone);

    ASSERT_EQ(model.OpenDrive(media()), 0);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.soulVersion(), 2);
    EXPECT_EQ(model.customVersion(), 2);
    EXPECT_EQ(model.customVersionExtra(), 0);
    EXPECT_EQ(model.regionCode(), 3);
    EXPECT_EQ(model.label(), "KAVO SOUL 2");
    EXPECT_FALSE(model.inheActive());
    // The built-in feature demonstration takes the units the capacity file gives it.
    ASSERT_EQ(model.savedList().entries.size(), 1u);
    const MediaEntry& demonstration = model.savedList().entries[0];
    EXPECT_EQ(demonstration.typeName, "PLAYMODE1");
    EXPECT_EQ(demonstration.nameOther, "Feature demonstration");
    // The demonstration is the only entry and takes depUnits, so the free custom units are the
    // version-2 maximum minus depUnits, while the FP units stay at their full version-2 maximum.
    EXPECT_EQ(demonstration.customUnits, model.capacity().depUnits);
    EXPECT_EQ(model.savedList().headerText, "DEMO");
    EXPECT_EQ(model.freeCustomUnits(), model.capacity().MaxCustomUnits(2) - model.capacity().depUnits);
    EXPECT_EQ(model.freeFpUnits(), model.capacity().MaxFpUnits(2));
    EXPECT_GT(model.freeCustomUnits(), 0);
    EXPECT_GT(model.freeFpUnits(), 0);

    // The variable files pass their checks.
    struct Variables {
        const char* file;
        int count;
        bool scrambled;
        std::vector<std::pair<int, int32_t>> values;
    } variables[] = {
        {"GVAR", 128, true, {{0, 2}, {20, 5}, {21, 4}, {22, 0}, {40, 0}}},
        {"RVAR", 32, true, {{0, 1}, {1, 0}, {5, 0}, {9, 0}}},
        {"FVAR", 64, false, {{0, 1}, {8, 0}, {9, 0}}},
    };
    for (const Variables& v : variables) {
        SCOPED_TRACE(v.file);
        VarFile file(v.count);
        fs::path path = media() / "ZEPH-Q/APP/DATA/P" / v.file;
        // The flag picks the loader: GVAR and RVAR are read scrambled, FVAR plain.
        EXPECT_EQ(v.scrambled ? file.LoadScrambled(path) : file.LoadPlain(path), 0);
        for (auto [index, value] : v.values) EXPECT_EQ(file.value(index), value) << index;
    }
    // The variable loads must add no message either.
    EXPECT_TRUE(messages.entries.empty());

    // DYNAUDIO.ODA lies plain, the four others compressed; HDDYNAUD.ODA is DYNAUDIO.ODA's directory.
    for (const char* archive : {"AUDIO.ODA", "MOTION.ODA", "LED.ODA", "HDDYNAUD.ODA"})
        EXPECT_TRUE(GzipFile::IsGzip(media() / "ZEPH-Q/MW/DATA/P" / archive)) << archive;
    EXPECT_FALSE(GzipFile::IsGzip(media() / "ZEPH-Q/MW/DATA/P/DYNAUDIO.ODA"));
    EXPECT_EQ(MemberNames("AUDIO.ODA").size(), 17u);
    EXPECT_EQ(MemberNames("MOTION.ODA").size(), 9u);
    EXPECT_EQ(MemberNames("LED.ODA").size(), 8u);
    // Vector equality compares the names and their order, so the directory must list the same
    // members as DYNAUDIO.ODA in the same sequence.
    EXPECT_EQ(MemberNames("HDDYNAUD.ODA"), MemberNames("DYNAUDIO.ODA"));
    OdaArchive directoryOnly;
    ASSERT_EQ(directoryOnly.Load(media() / "ZEPH-Q/MW/DATA/P/HDDYNAUD.ODA"), 0);
    // Every member of the directory-only archive has size 0.
    for (std::size_t i = 0; i < directoryOnly.MemberCount(); ++i) EXPECT_EQ(directoryOnly.MemberSize(i), 0u);
}

TEST_F(MakeMedia, TheOptionsGoIntoTheVersionFiles) {
    TW_REQUIRE_TMPFS(mount);
    // Options are accepted both before and after the path.
    ASSERT_EQ(RunMakeMedia({"--soul-version", "1", mediaArgument(), "--custom-version", "1", "--region", "2"}),
              kExitDone);
    ASSERT_EQ(model.OpenDrive(media()), 0);
    EXPECT_EQ(model.soulVersion(), 1);
    EXPECT_EQ(model.customVersion(), 1);
    EXPECT_EQ(model.regionCode(), 2);
    EXPECT_EQ(model.label(), "KAVO SOUL");
    // CUSTOM version 1 has no FP Units.
    EXPECT_EQ(model.freeUnitsText(), std::to_string(model.capacity().MaxCustomUnits(1) - model.capacity().depUnits) + "/---");
}

// A folder that already holds a file fails with kExitFailed and keeps its file, with no
// FLASHPOD.IND written; each malformed word list fails with kExitUsage.
TEST_F(MakeMedia, RefusesAFolderThatHoldsSomethingAndWrongWords) {
    WriteFile(dir / "used/keep.txt", "mine");
    EXPECT_EQ(RunMakeMedia({QString::fromStdString((dir / "used").string())}), kExitFailed);
    EXPECT_EQ(test::ReadFile(dir / "used/keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir / "used/FLASHPOD.IND"));

    const QString free = QString::fromStdString((dir / "free").string());
    // The lists cover no path, an extra word, an option without its value, region values 70000 and
    // -1, a non-numeric version and an unknown option.
    for (const QStringList& words : {QStringList{}, QStringList{free, "extra"}, QStringList{free, "--region"},
                                     QStringList{free, "--region", "70000"}, QStringList{free, "--region", "-1"},
                                     QStringList{free, "--soul-version", "two"}, QStringList{free, "--colour", "1"}}) {
        SCOPED_TRACE(words.join(' ').toStdString());
        EXPECT_EQ(RunMakeMedia(words), kExitUsage);
    }
    // No usage failure created the target folder, so the words are checked before anything is
    // made.
    EXPECT_FALSE(fs::exists(dir / "free"));
}

}  // namespace
}  // namespace tw::cli
