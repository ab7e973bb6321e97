/*
 * Tests UDisksEjector on Linux against a UDisks2 double on a private D-Bus. Each eject loads the
 * module for a bus address, captures standard output for the diagnostic line, keeps the outcome,
 * records messages, and records every pause the ejector asks for through its callback.
 * EjectWithUDisksTest adds the double, to which drives and filesystems mounted at scratch folders
 * are added; its request log shows the order of Unmount, Eject and PowerOff calls. The cases cover
 * the choice between eject and power off, path forms, retries while busy, refused unmounts,
 * unsuitable drives, missing volumes, and a missing service or module.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "UDisksDouble.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/qt/UDisksEjector.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Pauses = std::vector<std::chrono::milliseconds>;

// The diagnostic line `format` with the mount point in place of the drive letter.
std::string Line(std::string_view format, const fs::path& mountPoint) {
    std::string line(format);
    // Only the first %c is replaced; a format without one makes find return npos, and replace then
    // throws std::out_of_range.
    line.replace(line.find("%c"), 2, mountPoint.native());
    return line;
}

class EjectTest : public ::testing::Test {
protected:
    // An empty address means the private bus did not start, so every test stops here with the
    // bus's error.
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << bus.error(); }

    // Ejects `drivePath` with UDisks2 reached on the bus at `address` through the module the program
    // loads; returns what was written to standard output and keeps in `outcome` what the eject came
    // to.
    std::string Eject(const std::string& drivePath, const std::string& address) {
        // The callback records each requested pause in `pauses`, so retry timing is checked from
        // the list rather than from a clock.
        UDisksEjector ejector(LoadUDisksService(address.c_str()),
                              [this](std::chrono::milliseconds pause) { pauses.push_back(pause); });
        // Capture starts before EjectMedia so the diagnostic line it prints is caught; Take
        // returns everything written since.
        test::CaptureStdout output;
        outcome = ejector.EjectMedia(drivePath, messages);
        return output.Take();
    }
    std::string Eject(const std::string& drivePath) { return Eject(drivePath, bus.address().toStdString()); }

    // A folder to mount the media at, as the system names mount points: without links.
    fs::path MediaFolder(const std::string& name) {
        fs::create_directories(temp / name);
        // canonical resolves links in the scratch path, so the folder matches the mount point the
        // double reports and the diagnostic line shows.
        return fs::canonical(temp / name);
    }

    test::TempDir temp;
    test::PrivateBus bus{temp.path()};
    RecordingMessages messages;
    Pauses pauses;
    // Starts as Failed, so a test that never gets an outcome from an eject cannot pass as
    // released.
    EjectOutcome outcome = EjectOutcome::Failed;
};

class EjectWithUDisksTest : public EjectTest {
protected:
    void SetUp() override {
        EjectTest::SetUp();
        ASSERT_TRUE(udisks.running()) << udisks.error();
    }

    // The requests received since the last call.
    QStringList NewRequests() {
        QStringList all = udisks.Requests();
        // The double keeps one log for the whole test; mid(seen_) returns only the entries after
        // the previous call, so each loop case checks its own requests.
        QStringList fresh = all.mid(seen_);
        seen_ = all.size();
        return fresh;
    }

    test::UDisksDouble udisks{bus, temp.path()};

private:
    qsizetype seen_ = 0;
};

TEST_F(EjectWithUDisksTest, UnmountsThenEjectsOrPowersOffTheDrive) {
    struct Case {
        const char* what;
        bool removable, ejectable, canPowerOff, refuseEject;
        QStringList driveRequests;  // after the unmount
        bool ejected;
    };
    const Case cases[] = {
        {"card in an ejectable reader", true, true, true, false, {"Eject"}, true},
        {"USB stick that can only be powered off", true, false, true, false, {"PowerOff"}, true},
        {"optical drive: ejectable, not removable", false, true, false, false, {"Eject"}, true},
        {"eject refused: powered off instead", true, true, true, true, {"Eject", "PowerOff"}, true},
        {"eject refused, no power off", true, true, false, true, {"Eject"}, false},
        {"neither eject nor power off", true, false, false, false, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString id = QString::number(++n);
        fs::path media = MediaFolder("media" + id.toStdString());
        // A drive with refuseEject answers Eject with an error, so any fallback to PowerOff shows
        // in the request log.
        QString drive = udisks.AddDrive("drive" + id, c.removable, c.ejectable, c.canPowerOff, c.refuseEject);
        QString block = udisks.AddFilesystem("sd" + id, drive, media);

        // Every case unmounts, so output is either the ejected line or the safely-removable line
        // for this mount point, depending only on whether the drive call succeeded.
        EXPECT_EQ(Eject(media.native() + "/"),
                  Line(c.ejected ? texts::kEjectedSafely : texts::kSafelyRemovable, media));
        EXPECT_EQ(outcome, EjectOutcome::Released);  // unmounted: safe to take out either way

        // Unmount always goes to the block device first; Eject or PowerOff then go to the drive
        // object, in the order listed for the case.
        QStringList expected{"Unmount " + block};
        for (const QString& request : c.driveRequests) expected << request + " " + drive;
        EXPECT_EQ(NewRequests(), expected);
    }
    EXPECT_TRUE(messages.entries.empty());
    // No case has a busy unmount, so no pause is ever requested.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(EjectWithUDisksTest, MediaRootIsFoundHoweverThePathIsWritten) {
    fs::path media = MediaFolder("FLASHPOD");
    fs::create_directory_symlink(media, temp / "link");
    // A trailing slash, none, a ./ component and a link to the folder must all lead to the same
    // mount point.
    const std::string forms[] = {media.native() + "/", media.native(), media.native() + "/./",
                                 (temp / "link").native() + "/"};
    int n = 0;
    for (const std::string& drivePath : forms) {
        SCOPED_TRACE(drivePath);
        QString id = QString::number(++n);
        QString drive = udisks.AddDrive("drive" + id, true, true, false);
        QString block = udisks.AddFilesystem("sd" + id, drive, media);

        EXPECT_EQ(Eject(drivePath), Line(texts::kEjectedSafely, media));
        EXPECT_EQ(NewRequests(), QStringList({"Unmount " + block, "Eject " + drive}));
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(EjectWithUDisksTest, BusyFileSystemIsTriedTwentyTimesHalfASecondApart) {
    struct Case {
        const char* what;
        int busyTimes;  // -1: busy for good
        int unmounts;
        bool ejected;
    };
    const Case cases[] = {
        {"busy for good: given up without a word", -1, 20, false},
        {"busy for a while", 3, 4, true},
        {"free on the last attempt", 19, 20, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pauses.clear();
        QString id = QString::number(++n);
        fs::path media = MediaFolder("media" + id.toStdString());
        QString drive = udisks.AddDrive("drive" + id, true, true, true);
        QString block = udisks.AddFilesystem("sd" + id, drive, media);
        // With -1 the unmount keeps failing; otherwise it fails that many times and then succeeds,
        // so 3 gives 4 unmounts and 19 succeeds on the 20th and last try.
        udisks.FailUnmount("sd" + id, "DeviceBusy", c.busyTimes);

        // Giving up on a busy filesystem prints nothing and reports InUse rather than Failed, with
        // no message recorded.
        EXPECT_EQ(Eject(media.native() + "/"), c.ejected ? Line(texts::kEjectedSafely, media) : "");
        EXPECT_EQ(outcome, c.ejected ? EjectOutcome::Released : EjectOutcome::InUse);

        QStringList expected;
        for (int i = 0; i < c.unmounts; ++i) expected << "Unmount " + block;
        if (c.ejected) expected << "Eject " + drive;
        EXPECT_EQ(NewRequests(), expected);
        // One 500 ms pause between consecutive unmounts: 20 tries give 19 pauses, 4 tries give 3.
        EXPECT_EQ(pauses, Pauses(c.unmounts - 1, 500ms));
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(EjectWithUDisksTest, UnmountRefusedForAnotherReasonIsReported) {
    fs::path media = MediaFolder("FLASHPOD");
    QString drive = udisks.AddDrive("stick", true, true, true);
    QString block = udisks.AddFilesystem("sdb1", drive, media);
    // A refusal other than DeviceBusy is not retried: one Unmount, no pause, and the
    // could-not-eject message.
    udisks.FailUnmount("sdb1", "NotAuthorizedCanObtain", -1);

    EXPECT_EQ(Eject(media.native() + "/"), "");
    EXPECT_EQ(outcome, EjectOutcome::Failed);
    EXPECT_EQ(NewRequests(), QStringList{"Unmount " + block});
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextCouldNotEject});
    EXPECT_TRUE(pauses.empty());
}

TEST_F(EjectWithUDisksTest, DriveThatIsNeitherRemovableNorEjectableIsRefused) {
    fs::path fixedDisk = MediaFolder("fixed");
    udisks.AddFilesystem("sda1", udisks.AddDrive("disk", false, false, true), fixedDisk);
    fs::path loopDevice = MediaFolder("loop");
    // A filesystem whose drive is the object path "/" has no drive object, as UDisks2 reports for
    // a block device without a drive.
    udisks.AddFilesystem("loop0", "/", loopDevice);

    for (const fs::path& media : {fixedDisk, loopDevice}) {
        SCOPED_TRACE(media);
        messages.entries.clear();
        // Both are refused before any request is sent: the wrong-drive-type line is printed and
        // the could-not-eject message recorded.
        EXPECT_EQ(Eject(media.native() + "/"), texts::kEjectWrongDriveType);
        EXPECT_EQ(outcome, EjectOutcome::Failed);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextCouldNotEject});
    }
    EXPECT_TRUE(NewRequests().isEmpty());
}

TEST_F(EjectWithUDisksTest, VolumeThatCannotBeFoundOrOpenedIsReported) {
    fs::path notMounted = MediaFolder("not-mounted");
    fs::path gone = temp / "gone";
    // The double reports this filesystem as mounted at a folder that does not exist.
    udisks.AddFilesystem("sdb1", udisks.AddDrive("stick", true, true, true), gone);

    // A folder nothing is mounted at, a mount point that does not exist, and an empty path each
    // fail without a request reaching the double.
    for (const std::string& drivePath : {notMounted.native() + "/", gone.native() + "/", std::string()}) {
        SCOPED_TRACE(drivePath);
        messages.entries.clear();
        EXPECT_EQ(Eject(drivePath), "");
        EXPECT_EQ(outcome, EjectOutcome::Failed);
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextCouldNotEject});
    }
    EXPECT_TRUE(NewRequests().isEmpty());
}

TEST_F(EjectTest, NoUDisksServiceIsReportedAtOnce) {
    fs::path media = MediaFolder("FLASHPOD");
    const std::string noBus = "unix:path=" + (temp / "no-bus").native();
    // The test bus without the double and an address where no bus listens both fail at once, with
    // no retry pause.
    for (const std::string& address : {bus.address().toStdString(), noBus}) {
        SCOPED_TRACE(address == noBus ? "no bus at all" : "bus without UDisks2");
        messages.entries.clear();
        EXPECT_EQ(Eject(media.native() + "/", address), "");
        EXPECT_EQ(messages.Ids(), std::vector<int>{kTextCouldNotEject});
    }
    EXPECT_TRUE(pauses.empty());
}

// Without its module (not installed, or not loadable) the ejector says it could not eject, and
// the diagnostic log says why.
TEST_F(EjectTest, AMissingModuleIsReportedAsAFailedEject) {
    fs::path media = MediaFolder("FLASHPOD");
    UDisksEjector ejector(nullptr, [this](std::chrono::milliseconds pause) { pauses.push_back(pause); });
    test::CaptureStdout output;
    EXPECT_EQ(ejector.EjectMedia(media.native(), messages), EjectOutcome::Failed);
    // Nothing reaches standard output; the recorded message is the only report.
    EXPECT_EQ(output.Take(), "");
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextCouldNotEject});
}

}  // namespace
}  // namespace tw
