// inspect: every kind of file it knows, read from real files, and the files it refuses.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Inspect.h"
#include "engine/VarChangeList.h"
#include "media/DemoMedia.h"
#include "support/ArchiveBuilder.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw::cli {
namespace {

using test::PackageBuilder;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Calls InspectFile directly in the test process, on files written into the fixture's temporary
// folder.
class Inspect : public ::testing::Test {
protected:
    // The output for the file, or the error after "FAILED: ".
    std::string Shown(const fs::path& path) {
        std::ostringstream out;
        std::string error;
        // On failure only the error is returned; anything already written to `out` is dropped, so
        // every result is compared as a single string.
        if (!InspectFile(path, out, error)) return "FAILED: " + error;
        return out.str();
    }

    fs::path Write(std::string_view name, std::string_view bytes) {
        WriteFile(dir / name, bytes);
        return dir / name;
    }

    TempDir dir;
};

TEST_F(Inspect, ShowsEveryFileOfTheDemoMedia) {
    // 0 is the success status of WriteDemoMedia; every case below reads a file of this tree.
    ASSERT_EQ(WriteDemoMedia(dir / "media", {}), 0);
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        {"ZEPH-Q/APP/VERSION", {"# VersionFile (VERSION): payload 22 bytes", "formatNumber 112", "soulVersion 2"}},
        {"ZEPH-Q/APP/DATA/P/CUSVER", {"customVersion 2", "customVersionExtra 0", "regionCode 3"}},
        {"ZEPH-Q/APP/DATA/P/CUS.CFG",
         {"# installed Custom Data list: header DEMO, 1 entry",
          "PLAYMODE1 \u30B2\u30FC\u30E0 Game \u4F53\u9A13\u7248 \"Feature demonstration\" 20 0 0 0"}},
        {"ZEPH-Q/APP/DATA/P/GVAR", {"# GVAR, scrambled: 128 variables, trailing byte 0", "0 = 2  # 0x00000002",
                                    "20 = 5  # 0x00000005", "21 = 4  # 0x00000004"}},
        {"ZEPH-Q/APP/DATA/P/RVAR", {"# RVAR, scrambled: 32 variables, trailing byte 0", "0 = 1  # 0x00000001"}},
        {"ZEPH-Q/APP/DATA/P/FVAR", {"# FVAR, plain: 64 variables, trailing byte 0", "0 = 1  # 0x00000001"}},
        {"ZEPH-Q/MW/DATA/P/AUDIO.ODA",
         {"# ODA archive, gzip-compressed: 17 entries, 385 bytes of data",
          "entry boot\\chime.snd info 0x00010001  # 24 bytes: \"stock sound: boot chime\\n\""}},
        {"ZEPH-Q/MW/DATA/P/DYNAUDIO.ODA",
         {"# ODA archive: 3 entries, 82 bytes of data",
          "entry inhe\\owner.dyn info 0x00040002  # 24 bytes: \"stock voice: owner name\\n\""}},
        {"ZEPH-Q/MW/DATA/P/HDDYNAUD.ODA",
         {"# ODA archive, gzip-compressed: 3 entries, 0 bytes of data (directory only)",
          "entry inhe\\owner.dyn info 0x00040002  # 0 bytes"}},
    };
    // Each case checks only that its listed lines appear whole, each followed by a newline, so
    // other lines in the output do not fail it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path path = dir / "media" / c.file;
        // The bytes are read before and after inspecting, so a write-back of any kind, such as an
        // archive stored decompressed, would show as a difference.
        std::string before = ReadFile(path);
        std::string shown = Shown(path);
        for (const std::string& line : c.lines) EXPECT_NE(shown.find(line + "\n"), std::string::npos) << shown;
        // Looking never changes the file, not even a compressed archive.
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST_F(Inspect, ShowsAChangeListRecordByRecord) {
    // Operation 9 is none of the named VarChange operations and is shown as a '#' line.
    // 0xFFFFFFDF, passed as the int32_t -33, is shown in hex for the and record.
    fs::path path = Write("LIST", *FormatChangeList("RCFG", {{1, VarChange::kSet, 2},
                                                             {40, VarChange::kAnd, static_cast<int32_t>(0xFFFFFFDF)},
                                                             {3, 9, 12}}));
    EXPECT_EQ(Shown(path),
              "# change list RCFG: 3 records\n"
              "set 1 2\n"
              "and 40 0xFFFFFFDF\n"
              "# operation 9 (changes nothing) on variable 3, operand 12\n");
}

TEST_F(Inspect, ShowsMembersThatAreNotWhatTheirActionSays) {
    // The entry's third value, 3, is the one shown below as "info 0x00000003".
    std::string archive = test::MakeOdaArchive({{"a\\b", "data", 3}});
    fs::path path = Write("P.ADD", PackageBuilder()
                                       .TypeKeyword("ALARM")
                                       .Member(2, "ZEPH-Q\\A.ODA", "not an archive")
                                       .Member(2, "ZEPH-Q\\B.ODA", test::MakeGzip(archive))
                                       .Member(14, "ZEPH-Q\\GVAR", "GCFG\x01")
                                       .Member(1, "ZEPH-Q\\C.BIN", std::string("\0\1", 2))
                                       .Bytes());
    // Action 2 is shown as merge and 14 as gvar. Each member whose bytes do not fit its action
    // gets its own note. A.ODA is plain text, GVAR's 5 bytes are no change list, and C.BIN's two
    // bytes are shown as binary.
    std::string shown = Shown(path);
    // The B.ODA line is checked in two pieces, so the size between them, which depends on the gzip
    // output, is left out of the check.
    for (const char* line : {
             "member merge ZEPH-Q\\A.ODA  # action 2, 14 bytes, not an archive\n",
             "member merge ZEPH-Q\\B.ODA archive  # action 2, ",
             ", gzip-compressed, 1 entry\n  entry a\\b info 0x00000003  # 4 bytes: \"data\"\n",
             "member gvar ZEPH-Q\\GVAR  # action 14, 5 bytes, not a change list\n",
             "member copy ZEPH-Q\\C.BIN  # action 1, 2 bytes: binary\n",
         }) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    }
}

TEST_F(Inspect, RefusesWhatItCannotReadOrRecognise) {
    std::string goodArchive = test::MakeOdaArchive({{"m", "0123456789"}});
    // Flipping the lowest bit of the last byte makes the scrambled image fail its check. Such a
    // file is then reported as unrecognised rather than as damaged.
    std::string scrambled = test::ScrambledVarImage("GVAR", test::VarValues(128, 1, 1));
    scrambled.back() = static_cast<char>(scrambled.back() ^ 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", "not a file inspect knows"},
        {"text", "hello\n", "not a file inspect knows"},
        {"marker of the media root", "KAVO SOUL Flashpod\r\n", "not a file inspect knows"},
        {"package shorter than its header", "CDAT" + std::string(100, '\0'), "too short for its header"},
        {"package announcing more members than it holds", PackageBuilder().MemberCount(3).Member(1, "A", "x").Bytes(),
         "the member directory is damaged"},
        {"package with a member leaving the media root", PackageBuilder().Member(1, "..\\A", "x").Bytes(),
         "the member directory is damaged"},
        {"archive shorter than its sizes", goodArchive.substr(0, goodArchive.size() - 1),
         "an ODA archive shorter than its directory and sizes announce"},
        {"gzip of something else", test::MakeGzip("plain text"), "a gzip file that does not inflate to an ODA archive"},
        {"damaged gzip", test::MakeGzip(goodArchive).substr(0, 20), "a gzip file that does not inflate"},
        {"scrambled variables failing their check", scrambled, "not a file inspect knows"},
        {"change list with fewer records than counted", test::ChangeListImage("GCFG", {{1, 1, 1}}, 2),
         "not a file inspect knows"},
        {"plain variables cut short", test::PlainVarImage("FVAR", test::VarValues(63)), "not a file inspect knows"},
    };
    // Every case is written to the same name, replacing the bytes of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = Write("file", c.bytes);
        std::string shown = Shown(path);
        // rfind with position 0 is a starts-with test: each message must begin with "FAILED: ",
        // the path and ": ".
        EXPECT_EQ(shown.rfind("FAILED: " + path.string() + ": ", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
    // A missing path and a folder give the same message, with nothing after it.
    EXPECT_EQ(Shown(dir / "missing"), "FAILED: " + (dir / "missing").string() + ": cannot read the file");
    EXPECT_EQ(Shown(dir.path()), "FAILED: " + dir.path().string() + ": cannot read the file");
}

// RunInspect takes the command's arguments as QStrings and returns an exit code. An empty change
// list is inspected and a missing file fails. Zero or two arguments are a usage error.
TEST(InspectCommand, ExitStatuses) {
    TempDir dir;
    WriteFile(dir / "LIST", *FormatChangeList("GCFG", {}));
    EXPECT_EQ(RunInspect({QString::fromStdString((dir / "LIST").string())}), kExitDone);
    EXPECT_EQ(RunInspect({QString::fromStdString((dir / "none").string())}), kExitFailed);
    EXPECT_EQ(RunInspect({}), kExitUsage);
    EXPECT_EQ(RunInspect({"a", "b"}), kExitUsage);
}

}  // namespace
}  // namespace tw::cli
