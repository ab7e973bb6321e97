/*
 * Tests listing the drives to choose from and the modal chooser that picks one. The first test
 * mounts two small tmpfs volumes, marks only one as a flashpod, and checks where each lands in the
 * list returned by ListDriveChoices. The other tests drive CDriveChooser from a
 * WhenModalDialogOpens callback while ChooseMedia blocks, then check the path it returns.
 */
#include "app/DriveChooser.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/UiText.h"
#include "support/MediaFixture.h"
#include "support/TempDir.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

namespace fs = std::filesystem;

TEST(DriveChooser, ListsFlashpodsFirstThenTheOtherFolderAndTheDemo) {
    test::TempDir dir;
    test::TmpfsMount flashpod(dir / "pod", "1m");
    TW_REQUIRE_TMPFS(flashpod);
    // The marker and the platform folder in the letter case a PC may have written.
    test::WriteFile(dir / "pod/flashpod.ind", "");
    fs::create_directory(dir / "pod/ZEPH-Q");
    // This volume gets no marker file, so it must be listed as a plain folder, after the flashpod.
    test::TmpfsMount other(dir / "other", "1m");
    ASSERT_TRUE(other.mounted());

    const std::vector<DriveChoice> choices = ListDriveChoices();
    // At least the two mounts here, plus the other-folder entry and the demo entry.
    ASSERT_GE(choices.size(), 4u);
    EXPECT_TRUE(choices.front().holdsFlashpod);
    // Gives the iterator of the entry whose path is `root`, or end(); comparing two such iterators
    // checks their order.
    auto at = [&](const fs::path& root) {
        return std::find_if(choices.begin(), choices.end(), [&](const DriveChoice& c) { return c.path == root; });
    };
    ASSERT_NE(at(dir / "pod"), choices.end());
    ASSERT_NE(at(dir / "other"), choices.end());
    EXPECT_TRUE(at(dir / "pod")->holdsFlashpod);
    EXPECT_FALSE(at(dir / "other")->holdsFlashpod);
    EXPECT_LT(at(dir / "pod"), at(dir / "other"));
    EXPECT_TRUE(at(dir / "pod")->text.contains(QStringLiteral("pod")));
    // The fixed entries close the list: the other folder second to last, the demo last.
    EXPECT_EQ(choices[choices.size() - 2].kind, DriveChoice::Kind::OtherFolder);
    EXPECT_EQ(choices.back().kind, DriveChoice::Kind::Demo);
    // A folder below a mount point stands for the volume's root.
    fs::create_directories(dir / "pod/ZEPH-Q/APP");
    EXPECT_EQ(VolumeRootOf(dir / "pod/ZEPH-Q/APP"), dir / "pod");
}

TEST(DriveChooser, TheDemoIsMadeOnFirstUseAndOkWaitsForAPick) {
    test::TempDir dir;
    // The demo is created under XDG_DATA_HOME, so it is redirected into the temporary folder; it
    // is unset once ChooseMedia returns.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    bool okWasDisabled = false;
    WhenModalDialogOpens<CDriveChooser>([&](CDriveChooser& chooser) {
        auto* list = chooser.findChild<QListWidget*>(QStringLiteral("driveList"));
        QPushButton* ok = nullptr;
        for (auto* button : chooser.findChildren<QPushButton*>())
            if (button->text().remove(u'&') == QStringLiteral("OK")) ok = button;
        // Rejecting closes the dialog, so ChooseMedia returns and the checks below fail instead of
        // the test hanging.
        if (!list || !ok) return chooser.reject();
        // With no current row, OK should reflect that nothing is picked yet.
        list->setCurrentRow(-1);
        okWasDisabled = !ok->isEnabled();
        // The keyboard: the first arrow press picks the first row, End goes to the last (the
        // demo), Enter takes it.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Return);
    });
    // The last argument gives the region: 2 leads to the "Region 2" demo folder checked below.
    const std::optional<fs::path> chosen = ChooseMedia(nullptr, {}, 2);
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(okWasDisabled);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir / "data/tailwright/Demo Flashpods/Region 2");
    EXPECT_TRUE(fs::exists(*chosen / "FLASHPOD.IND"));
}

TEST(DriveChooser, CancelChoosesNothing) {
    // Escape closes the dialog without a pick, so ChooseMedia returns an empty optional.
    WhenModalDialogOpens<CDriveChooser>([](CDriveChooser& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); });
    EXPECT_FALSE(ChooseMedia(nullptr, {}, 3));
}

}  // namespace
}  // namespace tw::app
