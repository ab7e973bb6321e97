// info, packages and write on a demo media on a real small file system, through tailwright-cli
// itself, with the samples the build ships.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <algorithm>
#include <map>

#include "CliRun.h"
#include "ShippedData.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::ProgramFolder;
using test::ReadFile;
using test::SnapshotTree;
using test::RunCli;
using test::TempDir;
using test::TmpfsMount;

// Each test gets a scratch folder, a tmpfs on its "media" subfolder and the CLI's settings folders
// pointed into the scratch folder; the constructor runs make-media on the mount only when it is
// mounted, and keeps that run in made.
class MediaCommands : public ::testing::Test {
protected:
    MediaCommands() : mount(dir / "media") {
        // The settings of these runs stay in the scratch folder.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir / "xdg").c_str(), 1);
        if (mount.mounted()) made = RunCli({"make-media", media()});
    }
    // The variables are removed, not restored, so later tests in the process do not see the
    // scratch paths.
    ~MediaCommands() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CONFIG_DIRS");
    }

    std::string media() const { return (dir / "media").string(); }
    static std::string Sample(const std::string& folder, const std::string& file) {
        return (ProgramFolder() / folder / file).string();
    }

    QJsonObject Info() {
        CliRun run = RunCli({"info", media(), "--json"});
        EXPECT_EQ(run.status, 0) << run.errors;
        // run.output ends with what went to standard error (with nothing on standard output the
        // two are equal, as the write test checks), so that many bytes are cut off before the JSON
        // is parsed.
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.output.substr(0, run.output.size() - run.errors.size())))
            .object();
    }

    std::vector<std::string> Types() {
        std::vector<std::string> types;
        // Type names of the media's entries in listed order.
        for (const auto& entry : Info()["entries"].toArray()) types.push_back(entry.toObject()["typeName"].toString().toStdString());
        return types;
    }

    TempDir dir;
    TmpfsMount mount;
    CliRun made;
};

// info reads the made media's fields, refuses the scratch folder with status 1 and the
// extra-root-files text, an empty folder with the no-data text, and a missing path with status 2.
TEST_F(MediaCommands, InfoShowsAValidMediaAndRefusesAnotherFolder) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(made.status, 0) << made.output;
    QJsonObject info = Info();
    EXPECT_EQ(info["soulVersion"].toInt(), 2);
    EXPECT_EQ(info["customVersion"].toInt(), 2);
    EXPECT_EQ(info["label"].toString(), "KAVO SOUL 2");
    // Only the start of the free-space text is fixed.
    EXPECT_TRUE(info["freeSpaceText"].toString().startsWith("Space Remaining :"));
    for (const char* key : {"customVersionExtra", "regionCode", "inheActive", "freeCustomUnits", "freeFpUnits",
                            "freeUnitsText", "maxSpLevel", "headerText", "entries"})
        EXPECT_TRUE(info.contains(key)) << key;

    CliRun notAMedia = RunCli({"info", dir.path().string()});
    EXPECT_EQ(notAMedia.status, 1);
    EXPECT_EQ(notAMedia.errors, std::string(Text(kTextExtraRootFiles)) + "\n");
    fs::create_directory(dir / "empty");
    EXPECT_EQ(RunCli({"info", (dir / "empty").string()}).errors, std::string(Text(kTextNoDataOnDrive)) + "\n");
    EXPECT_EQ(RunCli({"info"}).status, 2);
}

TEST_F(MediaCommands, PackagesFollowTheRegionAndTheMedia) {
    TW_REQUIRE_TMPFS(mount);
    auto names = [](const CliRun& run) {
        std::vector<std::string> list;
        // fileName of each row of the JSON array.
        for (const auto& row : QJsonDocument::fromJson(QByteArray::fromStdString(run.output)).array())
            list.push_back(row.toObject()["fileName"].toString().toStdString());
        return list;
    };
    CliRun all = RunCli({"packages", ProgramFolder().string(), "--json"});
    CliRun forMedia = RunCli({"packages", ProgramFolder().string(), "--media", media(), "--json"});
    // --region comes before the command.
    CliRun japan = RunCli({"--region", "2", "packages", ProgramFolder().string(), "--json"});
    ASSERT_EQ(all.status, 0) << all.errors;
    // Without a media every package of the region is listed; with one, those of its version.
    EXPECT_GT(names(all).size(), names(forMedia).size());
    // The Japanese greeting package is listed under region 2.
    EXPECT_NE(std::find(names(japan).begin(), names(japan).end(), "GREETJP.ADD"), names(japan).end())
        << japan.output;
    // Region 4 is refused as a usage error, with status 2.
    EXPECT_EQ(RunCli({"--region", "4", "packages", "."}).status, 2);
}

// Both --add edits are applied in the given order after the demonstration entry; the game package
// given with ":3" shows as PLAYMODE3, and the confirmation, progress and eject texts go to
// standard error, one per line.
TEST_F(MediaCommands, WriteAppliesTheEditsInOrder) {
    TW_REQUIRE_TMPFS(mount);
    CliRun run = RunCli({"write", media(), "--add", Sample("Sample Boot", "BOOT.ADD"), "--add",
                         Sample("Sample Game", "GAME.ADD") + ":3", "--yes"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, std::string(Text(kTextConfirmWrite)) + "\n" + std::string(texts::kNowCustomizing) + "\n" +
                              std::string(Text(kTextAskEject)) + "\n");
    // output holds standard error as well, so equality with errors means standard output stayed
    // empty.
    EXPECT_EQ(run.output, run.errors) << "nothing on standard output";
    EXPECT_EQ(Types(), (std::vector<std::string>{"PLAYMODE1", "BOOT", "PLAYMODE3"}));

    // --verbose adds the clean-up's diagnostic lines, on standard error too.
    run = RunCli({"--verbose", "write", media(), "--remove", "PLAYMODE3", "--remove", "BOOT", "--yes"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, run.errors);
    EXPECT_NE(run.errors.find(std::string(texts::kDeleteTreeSuccess)), std::string::npos) << run.errors;
    EXPECT_EQ(Types(), (std::vector<std::string>{"PLAYMODE1"}));
}

TEST(DemoFlashpod, StandsInForAMediaPathAndIsMadeOnce) {
    // Needs no tmpfs and no root: the demo is a folder in the user's data folder.
    TempDir dir;
    // The variables are given to these runs only; the data folder is where the demo media is made.
    const test::CliEnvironment environment = {{"XDG_DATA_HOME", (dir / "data").string()},
                                              {"XDG_CONFIG_HOME", (dir / "config").string()}};
    CliRun run = RunCli({"write", "--demo", "--add", (ProgramFolder() / "Sample Boot" / "BOOT.ADD").string(), "--yes"},
                        environment);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Nothing to eject: the question is not asked.
    EXPECT_EQ(run.errors, std::string(Text(kTextConfirmWrite)) + "\n" + std::string(texts::kNowCustomizing) + "\n");
    // Region 3 is the region used when --region is not given.
    const fs::path demo = dir / "data/tailwright/Demo Flashpods/Region 3";
    EXPECT_TRUE(fs::exists(demo / "FLASHPOD.IND"));

    // The second run finds the first one's write.
    run = RunCli({"info", "--demo"}, environment);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("BOOT"), std::string::npos) << run.output;
    // The info output carries the demo label suffix.
    EXPECT_NE(run.output.find(std::string(texts::kDemoLabelSuffix)), std::string::npos) << run.output;
}

// No refused write may change the media: after each run the tree must equal the snapshot taken
// before.
TEST_F(MediaCommands, RefusedEditsWriteNothing) {
    TW_REQUIRE_TMPFS(mount);
    auto before = SnapshotTree(media(), true);
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string errorStart;
    };
    const std::string boot = Sample("Sample Boot", "BOOT.ADD");
    // Writes a package for region 3 and CUSTOM version 2 with the given custom and FP units to the
    // scratch packages folder and returns its path.
    auto big = [&](const std::string& name, int16_t units, int16_t fp) {
        fs::path path = dir / "packages" / name;
        test::PackageBuilder().RegionWord(3).CustomVersion(2).TypeKeyword("DANCE").CustomUnits(units).FpUnits(fp).WriteTo(
            path);
        return path.string();
    };
    // The game sample fails with status 2, the others with 1; errorStart must begin the error
    // text, and without --yes or a terminal the run stops at the confirmation question.
    std::vector<Case> cases = {
        {{"--add", Sample("Sample Game", "GAME.ADD")}, 2, "tailwright-cli: "},  // no game mode
        {{"--add", Sample("Sample Greeting JP", "GREETJP.ADD")}, 1, "tailwright-cli: "},  // other region
        {{"--add", big("custom.ADD", 31, 0)}, 1, std::string(Text(kTextInsufficientCustomUnits)) + "\n"},
        {{"--add", big("fp.ADD", 1, 9)}, 1, std::string(Text(kTextInsufficientFpUnits)) + "\n"},
        {{"--remove", "ALARM"}, 1, "tailwright-cli: "},                 // nothing of that type
        {{"--add", boot}, 1, std::string(Text(kTextConfirmWrite))},     // no --yes and no terminal
    };
    // A package larger than the room left on the media: refused before the media is touched, and
    // the command line says how much more room it needs.
    fs::path huge = dir / "packages/huge.ADD";
    // The single member is 40 << 20 = 41943040 bytes while the package asks for one custom unit,
    // so its refusal comes from its size, as the expected message shows.
    test::PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .CustomUnits(1)
        .Member(1, "ZEPH-Q\\APP\\DATA\\HUGE.BIN", std::string(40 << 20, 'h'))
        .WriteTo(huge);
    CliRun full = RunCli({"write", media(), "--add", huge.string(), "--yes"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.errors.find(std::string(Text(kTextInsufficientMemory)) + "\ntailwright-cli: the Flashpod needs "),
              std::string::npos)
        << full.errors;
    EXPECT_EQ(SnapshotTree(media(), true), before);
    for (const auto& c : cases) {
        std::vector<std::string> words{"write", media()};
        words.insert(words.end(), c.words.begin(), c.words.end());
        CliRun run = RunCli(words);
        EXPECT_EQ(run.status, c.status) << run.errors;
        // rfind from position 0 can only find the prefix at the start, so 0 means errors begins
        // with errorStart.
        EXPECT_EQ(run.errors.rfind(c.errorStart, 0), 0u) << run.errors;
        EXPECT_EQ(SnapshotTree(media(), true), before) << run.errors;
    }
}

}  // namespace
}  // namespace tw
