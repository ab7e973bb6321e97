// The write onto the media under faults: tailwright-cli runs with the fault injector
// (tests/fault/FaultShim.c) preloaded, which kills it or fails one call at each point where the
// write changes the media. After every fault, and after `info` has opened the media again, the
// media must be exactly as before the write or exactly as after it: no temporary files, no probe
// file, no mix of old and new files.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliRun.h"
#include "ShippedData.h"
#include "platform/Strings.h"
#include "platform/SystemError.h"
#include "support/MediaFixture.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using test::CliEnvironment;
using test::CliProcess;
using test::CliRun;
using test::ProgramFolder;
using test::ReadFile;
using test::RunCli;
using test::SnapshotTree;
using test::TempDir;
using test::TmpfsMount;

using Tree = std::map<std::string, std::string>;

// The error actions run at most this many points each (every point when the write makes no more
// calls than that); the kill runs at every point.
constexpr int kMaxErrorPoints = 200;
// The kill during recovery is tried after at most this many kill points of the write.
constexpr int kMaxRecoveryPoints = 12;
// How long the first of two writes at once waits at its fault point: only to make the overlap
// certain, never measured.
constexpr int kPauseMs = 3000;

enum class Ending { Before, After, Mixed };

const char* Name(Ending ending) {
    switch (ending) {
        case Ending::Before:
            return "before";
        case Ending::After:
            return "after";
        case Ending::Mixed:
            return "mixed";
    }
    return "";
}

std::string Sample(const std::string& folder, const std::string& file) {
    return (ProgramFolder() / folder / file).string();
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(file));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string LastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// How far apart the points of a run are, so that at most `most` of `count` points run.
int Stride(int count, int most) { return std::max(1, (count + most - 1) / most); }

std::string Every(int stride) { return stride == 1 ? "every point" : "one point in " + std::to_string(stride); }

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) joined += "  " + line + "\n";
    return joined;
}

// The figures of one kind of fault.
struct Tally {
    int points = 0;
    std::map<Ending, int> endings;
    int infoFailed = 0;
    std::map<int, int> exits;  // the write's exit statuses, for the error actions
    std::vector<std::string> problems;

    void Print(const std::string& what, const std::string& how) const {
        std::cout << "[write faults] " << what << ": " << points << " points (" << how << "), before "
                  << Count(Ending::Before) << ", after " << Count(Ending::After) << ", mixed/leftovers "
                  << Count(Ending::Mixed) << ", info failed " << infoFailed;
        for (const auto& [status, count] : exits) std::cout << ", write exit " << status << ": " << count;
        std::cout << "; " << problems.size() << " points fail the expectations" << std::endl;
    }
    int Count(Ending ending) const {
        auto it = endings.find(ending);
        return it == endings.end() ? 0 : it->second;
    }
};

class WriteFaults : public ::testing::Test {
protected:
    WriteFaults() : mount(dir / "media") {
        fs::create_directories(dir / "tmp");
        if (!mount.mounted()) return;
        made = RunCli({"make-media", media()}, Environment());
        before = SnapshotTree(media(), true);
        fs::copy(media(), dir / "before", fs::copy_options::recursive);
    }

    std::string media() const { return (dir / "media").string(); }

    // Settings and work folders of every run stay in the scratch folder.
    CliEnvironment Environment(CliEnvironment more = {}) const {
        more.insert(more.end(), {{"XDG_CONFIG_HOME", (dir / "config").string()},
                                 {"XDG_CONFIG_DIRS", (dir / "xdg").string()},
                                 {"TMPDIR", (dir / "tmp").string()}});
        return more;
    }

    // The fault injector counting the calls that change the media: acting at call `at` with
    // `action` (none when `at` is 0), logging each call to `log` when given.
    CliEnvironment Fault(int at, const std::string& action, const fs::path& log = {}) const {
        // A sanitized tailwright-cli wants its runtime first; the injector comes first instead.
        const char* asan = std::getenv("ASAN_OPTIONS");
        CliEnvironment fault{{"LD_PRELOAD", TW_FAULT_SHIM},
                             {"TW_FAULT_ROOT", media()},
                             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
        if (at > 0) fault.insert(fault.end(), {{"TW_FAULT_AT", std::to_string(at)}, {"TW_FAULT_ACTION", action}});
        if (!log.empty()) {
            fs::remove(log);
            fault.push_back({"TW_FAULT_LOG", log.string()});
        }
        return Environment(fault);
    }

    // Four packages with file copies, archive merges and variable changes, after the removal of
    // the demo media's game.
    std::vector<std::string> WriteWords() const {
        return {"write", media(), "--remove", "PLAYMODE1", "--add", Sample("Sample Boot", "BOOT.ADD"),
                "--add", Sample("Sample Game", "GAME.ADD") + ":2", "--add", Sample("Sample Dance", "DANCE.ADD"),
                "--add", Sample("Sample Eye Song", "EYESONG.ADD"), "--yes"};
    }
    // Another write, for the one that runs beside it.
    std::vector<std::string> OtherWriteWords() const {
        return {"write", media(), "--add", Sample("Sample Alarm", "ALARM.ADD"), "--add",
                Sample("Sample Game", "GAME.ADD") + ":3", "--yes"};
    }

    // Puts the media back as make-media left it.
    void Restore() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(media())) fs::remove_all(entry.path(), error);
        fs::copy(dir / "before", media(), fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
    }

    // The write once without faults: the calls it makes on the media (one log line each) and the
    // media after it; a second run must end the same, or no point can be judged.
    void MeasureWrite() {
        CliRun run = RunCli(WriteWords(), Fault(0, "", dir / "write.log"));
        ASSERT_EQ(run.status, 0) << run.errors;
        calls = Lines(dir / "write.log");
        after = SnapshotTree(media(), true);
        ASSERT_TRUE(after != before) << "the write changed nothing";
        ASSERT_FALSE(calls.empty());
        Restore();
        ASSERT_EQ(RunCli(WriteWords(), Environment()).status, 0);
        ASSERT_TRUE(SnapshotTree(media(), true) == after) << "the write does not end the same twice";
        Restore();
    }

    Ending Classify(const Tree& tree) const {
        if (tree == before) return Ending::Before;
        if (tree == after) return Ending::After;
        return Ending::Mixed;
    }

    // What a tree holds that neither end has, what it lacks, and how many of its files and folders
    // are as before and how many as after.
    static std::string Describe(const Tree& tree, const Tree& from, const Tree& to) {
        std::vector<std::string> extra, missing;
        int old = 0, fresh = 0;
        for (const auto& [path, content] : tree) {
            auto b = from.find(path), a = to.find(path);
            bool isBefore = b != from.end() && b->second == content;
            bool isAfter = a != to.end() && a->second == content;
            if (!isBefore && !isAfter) extra.push_back(path);
            old += isBefore && !isAfter;
            fresh += isAfter && !isBefore;
        }
        for (const auto& [path, content] : to)
            if (!tree.count(path) && from.count(path)) missing.push_back(path);
        std::ostringstream text;
        auto list = [&](const char* what, const std::vector<std::string>& paths) {
            if (paths.empty()) return;
            text << " " << what << ":";
            for (size_t i = 0; i < paths.size() && i < 3; ++i) text << " " << paths[i];
            if (paths.size() > 3) text << " and " << paths.size() - 3 << " more";
            text << ";";
        };
        list("leftovers", extra);
        list("gone", missing);
        text << " " << old << " as before, " << fresh << " as after";
        return text.str();
    }
    std::string Describe(const Tree& tree) const { return Describe(tree, before, after); }

    // "CALL PATH" of call `index` of the measured write, the path relative to the media.
    std::string Call(int index) const {
        if (index < 1 || index > static_cast<int>(calls.size())) return "?";
        std::string line = calls[static_cast<size_t>(index - 1)];
        line = line.substr(line.find(' ') + 1);
        for (size_t at; (at = line.find(media() + "/")) != std::string::npos;) line.erase(at, media().size() + 1);
        return line;
    }

    // Opens the media as `info` does, without faults; its status.
    int Info() { return RunCli({"info", media()}, Environment()).status; }

    TempDir dir;
    TmpfsMount mount;
    CliRun made;
    Tree before, after;
    std::vector<std::string> calls;
};

// Every point of the write, killed there or failing there with EIO or ENOSPC: the media ends as
// before or as after, and opens. A failed write says why and leaves the media as before; a write
// that reports success leaves it as after.
TEST_F(WriteFaults, EveryPointEndsBeforeOrAfter) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(made.status, 0) << made.output;
    MeasureWrite();
    if (HasFatalFailure()) return;
    const int n = static_cast<int>(calls.size());
    std::cout << "[write faults] the write makes " << n << " calls that change the media" << std::endl;

    struct Case {
        std::string action;
        std::vector<std::string> messages;  // one of these is the failed write's last line
    };
    const std::vector<Case> cases = {
        {"kill", {}},
        {"EIO", {SystemErrorText(EIO)}},
        {"ENOSPC", {std::string(Text(kTextInsufficientMemory)), SystemErrorText(ENOSPC)}},
    };
    for (const Case& c : cases) {
        const bool kill = c.action == "kill";
        const int stride = kill ? 1 : Stride(n, kMaxErrorPoints);
        Tally tally;
        for (int k = 1; k <= n; k += stride) {
            Restore();
            CliRun run = RunCli(WriteWords(), Fault(k, c.action));
            Tree left = SnapshotTree(media(), true);
            int info = Info();
            Tree end = SnapshotTree(media(), true);
            Ending ending = Classify(end);
            ++tally.points;
            ++tally.endings[ending];
            if (info != 0) ++tally.infoFailed;

            std::vector<std::string> wrong;
            if (ending == Ending::Mixed) wrong.push_back("mixed:" + Describe(end));
            if (info != 0) wrong.push_back("info exits " + std::to_string(info));
            if (kill && run.signal != SIGKILL) wrong.push_back("never reached (exit " + std::to_string(run.status) + ")");
            if (!kill) {
                ++tally.exits[run.status];
                Ending own = Classify(left);
                if (run.status == 0 && own != Ending::After)
                    wrong.push_back(std::string("exit 0 but the write left it ") + Name(own));
                if (run.status == 1) {
                    if (own != Ending::Before) wrong.push_back(std::string("exit 1 but the write left it ") + Name(own));
                    bool said = std::any_of(c.messages.begin(), c.messages.end(), [&](const std::string& message) {
                        return run.errors.find(message + "\n") != std::string::npos;
                    });
                    if (!said) wrong.push_back("exit 1 without the system's text");
                }
                if (run.status != 0 && run.status != 1) wrong.push_back("exit " + std::to_string(run.status));
            }
            if (!wrong.empty()) {
                std::string problem = c.action + " at " + std::to_string(k) + " (" + Call(k) + "):";
                for (const auto& w : wrong) problem += " " + w + ";";
                tally.problems.push_back(problem);
            }
        }
        tally.Print(c.action, Every(stride));
        EXPECT_TRUE(tally.problems.empty()) << tally.problems.size() << " of " << tally.points << " " << c.action
                                            << " points:\n"
                                            << Joined(tally.problems);
    }
    Restore();
}

// A write killed at a point, then `info` killed at each call it makes to recover the media, then
// `info` again: the media still ends as before or as after.
TEST_F(WriteFaults, AKillDuringRecoveryStillEndsBeforeOrAfter) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(made.status, 0) << made.output;
    MeasureWrite();
    if (HasFatalFailure()) return;
    const int n = static_cast<int>(calls.size());
    const int stride = Stride(n, kMaxRecoveryPoints);
    Tally tally;
    int writePoints = 0, recoveryCalls = 0;
    for (int k = 1; k <= n; k += stride) {
        ++writePoints;
        Restore();
        RunCli(WriteWords(), Fault(k, "kill"));
        RunCli({"info", media()}, Fault(0, "", dir / "info.log"));
        const int m = static_cast<int>(Lines(dir / "info.log").size());
        recoveryCalls += m;
        for (int j = 1; j <= m; ++j) {
            Restore();
            RunCli(WriteWords(), Fault(k, "kill"));
            CliRun recovery = RunCli({"info", media()}, Fault(j, "kill"));
            int info = Info();
            Tree end = SnapshotTree(media(), true);
            Ending ending = Classify(end);
            ++tally.points;
            ++tally.endings[ending];
            if (info != 0) ++tally.infoFailed;
            if (ending == Ending::Mixed || info != 0 || recovery.signal != SIGKILL)
                tally.problems.push_back("write killed at " + std::to_string(k) + " (" + Call(k) +
                                         "), info killed at " + std::to_string(j) + ": " + Name(ending) +
                                         (recovery.signal == SIGKILL ? "" : ", never reached") + ", info exits " +
                                         std::to_string(info) + ";" + Describe(end));
        }
    }
    std::cout << "[write faults] recovery: " << writePoints << " kill points of the write (" << Every(stride) << "), "
              << recoveryCalls << " calls of info that change the media after them" << std::endl;
    tally.Print("kill during recovery", "each call of the recovering info");
    EXPECT_TRUE(tally.problems.empty()) << Joined(tally.problems);
    Restore();
}

// Two writes started together on the same media: the first waits at a call in the middle of its
// write while the second runs. Exactly one completes, the other refuses, and the media is the
// completed one's result.
TEST_F(WriteFaults, OfTwoWritesAtOnceExactlyOneCompletes) {
    TW_REQUIRE_TMPFS(mount);
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_EQ(RunCli(OtherWriteWords(), Environment()).status, 0);
    const Tree otherAfter = SnapshotTree(media(), true);
    Restore();
    MeasureWrite();
    if (HasFatalFailure()) return;

    const int k = std::max(1, static_cast<int>(calls.size()) / 2);
    const fs::path log = dir / "first.log";
    CliProcess first(WriteWords(), Fault(k, "pause:" + std::to_string(kPauseMs), log));
    // Only to start the second while the first waits at its point.
    for (int i = 0; i < 3000 && Lines(log).size() < static_cast<size_t>(k); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Lines(log).size(), static_cast<size_t>(k)) << "the first write never reached call " << k;
    CliRun second = RunCli(OtherWriteWords(), Environment());
    const bool overlapped = Lines(log).size() == static_cast<size_t>(k);
    CliRun firstRun = first.Finish();
    const int info = Info();
    const Tree end = SnapshotTree(media(), true);

    const char* ending = end == before       ? "as before"
                         : end == after      ? "the first's result"
                         : end == otherAfter ? "the second's result"
                                             : "mixed";
    std::cout << "[write faults] two writes at once (the first waiting at call " << k << ", " << Call(k)
              << "; the second " << (overlapped ? "ran entirely during that wait" : "outlasted the wait")
              << "): first exits " << firstRun.status << ", second exits " << second.status << ", media "
              << ending << ", info exits " << info << std::endl
              << "[write faults]   first says: " << LastLine(firstRun.errors) << std::endl
              << "[write faults]   second says: " << LastLine(second.errors) << std::endl;
    const int completed = (firstRun.status == 0) + (second.status == 0);
    EXPECT_EQ(completed, 1) << "first:\n" << firstRun.errors << "second:\n" << second.errors;
    EXPECT_EQ((firstRun.status == 1) + (second.status == 1), 1);
    if (firstRun.status == 0 && second.status != 0) {
        EXPECT_TRUE(end == after) << Describe(end);
    }
    if (second.status == 0 && firstRun.status != 0) {
        EXPECT_TRUE(end == otherAfter) << Describe(end, before, otherAfter);
    }
    EXPECT_EQ(info, 0);
    Restore();
}

}  // namespace
}  // namespace tw
