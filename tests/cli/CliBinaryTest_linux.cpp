// tailwright-cli itself, run as a program: inspect on every package and marker the build ships and
// on every file of a demo media it writes, the exit status and message of a bad manifest, and an
// eject without the eject service's module.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"
#include "platform/Strings.h"
#include "ShippedData.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::CliProcess;
using test::CliRun;
using test::ProgramFolder;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

TEST(CliBinary, InspectsEveryShippedPackageAndMarker) {
    std::vector<fs::path> files = test::SamplePackages();
    for (int version : {1, 2}) {
        for (const auto& entry : fs::directory_iterator(ProgramFolder() / "COMMON" / ("DATA" + std::to_string(version))))
            files.push_back(entry.path());
    }
    ASSERT_GE(files.size(), 49u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file);
        CliRun run = RunCli({"inspect", file.string()});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("# Custom Data package, ", 0), 0u) << run.output;
    }
}

TEST(CliBinary, InspectsEveryFileOfTheDemoMediaItWrites) {
    TempDir dir;
    CliRun made = RunCli({"make-media", (dir / "media").string(), "--custom-version", "1"});
    ASSERT_EQ(made.status, 0) << made.output;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "media")) {
        if (!entry.is_regular_file() || entry.path().filename() == "FLASHPOD.IND") continue;
        SCOPED_TRACE(entry.path());
        CliRun run = RunCli({"inspect", entry.path().string()});
        EXPECT_EQ(run.status, 0) << run.output;
        ++files;
    }
    EXPECT_EQ(files, 11);
    EXPECT_NE(RunCli({"inspect", (dir / "media/ZEPH-Q/APP/DATA/P/CUSVER").string()}).output.find("customVersion 1\n"),
              std::string::npos);
    // The marker file of the media root is nothing inspect knows.
    EXPECT_EQ(RunCli({"inspect", (dir / "media/FLASHPOD.IND").string()}).status, 1);
}

TEST(CliBinary, ABadManifestFailsWithItsLine) {
    TempDir dir;
    WriteFile(dir / "bad.manifest", "regionWord 3\ncustomVersion 2\ntypeKeyword DANCE\nmember copy ..\\A.TXT\n");
    CliRun run = RunCli({"pack", (dir / "bad.manifest").string(), (dir / "out.ADD").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.rfind((dir / "bad.manifest").string() + ":4: the media path ..\\A.TXT must be", 0), 0u)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "out.ADD"));
}

// The eject service is a module loaded beside the program (or from its library folder): a copy of
// the program without it starts, says it could not eject, and tells why on the diagnostic lines.
TEST(CliBinary, EjectWithoutItsModuleSaysItCouldNotEject) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::copy_file(ProgramFolder() / "tailwright-cli", dir / "bin/tailwright-cli");
    fs::create_directories(dir / "media");
    CliRun run = CliProcess({"--verbose", "eject", (dir / "media").string()}, {}, dir / "bin/tailwright-cli").Finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(std::string(Text(kTextCouldNotEject))), std::string::npos) << run.output;
    EXPECT_NE(
        run.errors.find("The eject service cannot be loaded: libtailwright-udisks.so is neither beside the program"),
        std::string::npos)
        << run.output;
}

TEST(CliBinary, CommandsAndUsage) {
    CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"eject MEDIA", "pack MANIFEST OUTPUT.ADD", "inspect FILE", "make-media DIR"})
        EXPECT_NE(help.output.find(command), std::string::npos) << command;
    EXPECT_EQ(RunCli({"no-such-command"}).status, 1);
    CliRun usage = RunCli({"pack", "only-one"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.output, "usage: tailwright-cli pack MANIFEST OUTPUT.ADD\n");
}

}  // namespace
}  // namespace tw
