// The package list as the user meets it: its columns and their widths, sorting by a header click,
// the description of the selected package, the popup menu, "Browse.." and the grey rows.

// Mouse events go through the window system's path, so that a right click opens a popup menu.
#define QTEST_QPA_MOUSE_HANDLING

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/FormIds.h"
#include "app/UiText.h"
#include "platform/qt/QtPath.h"
#include "support/PackageBuilder.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

using namespace Qt::StringLiterals;
using test::WindowFixture;

// Missing parent folders are created first. The bytes are written unchanged in binary mode,
// replacing any file already there.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture's dance and three more packages in the Custom Data folder.
struct Library : WindowFixture {
    // The constructor only writes package files. Each test adds its own files and then calls
    // Start, so the scan sees everything. Huge's 41 custom units are what the grey-row test relies
    // on.
    Library() {
        test::PackageBuilder()
            .RegionWord(1)
            .CustomVersion(2)
            .TypeKeyword("BOOT")
            .TypeLabels("L2", "Boot")
            .Names("N2", "Alpha")
            .CustomUnits(10)
            .FpUnits(3)
            .WriteTo(programFolder / "Alpha/ALPHA.ADD");
        test::PackageBuilder()
            .RegionWord(3)
            .CustomVersion(1)
            .TypeKeyword("PLAYMODE1")
            .TypeLabels("G2", "Game")
            .Names("N2", "zebra")
            .CustomUnits(5)
            .FpUnits(7)
            .WriteTo(programFolder / "Zebra/ZEBRA.ADD");
        test::PackageBuilder()
            .RegionWord(3)
            .CustomVersion(2)
            .TypeKeyword("DANCE")
            .TypeLabels("L2", "Dance")
            .Names("N2", "Huge")
            .CustomUnits(41)
            .WriteTo(programFolder / "Huge/HUGE.ADD");
    }

    QTreeWidget* list() { return Find<QTreeWidget>(kIdPackageList); }
    // Uses ADD_FAILURE rather than ASSERT because the helper returns a value. Callers must check
    // for null.
    QTreeWidgetItem* Row(const QString& name) {
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->text(1) == name) return list()->topLevelItem(i);
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }
    // Selects with a real mouse click. A failed ASSERT returns from Select only.
    void Select(const QString& name) {
        QTreeWidgetItem* row = Row(name);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(row).center());
        ASSERT_TRUE(row->isSelected());
    }
    QStringList Column(int column) {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) texts << list()->topLevelItem(i)->text(column);
        return texts;
    }
    QString Description() { return Find<QPlainTextEdit>(kIdDescription)->toPlainText(); }
};

TEST(PackageList, ShowsThreeColumnsAndCarriesEveryValueInHiddenOnes) {
    Library window;
    window.Start();
    QTreeWidget& list = *window.list();
    // Ten columns in all: three are shown and the other seven are hidden but still hold each
    // package's values.
    ASSERT_EQ(list.columnCount(), 10);
    EXPECT_EQ(list.headerItem()->text(0), UiText(kTextColumnType));
    EXPECT_EQ(list.headerItem()->text(1), UiText(kTextColumnName));
    EXPECT_EQ(list.headerItem()->text(2), UiText(kTextColumnUnits));
    for (int column = 0; column < 10; ++column) EXPECT_EQ(list.isColumnHidden(column), column >= 3) << column;
    QTreeWidgetItem* zebra = window.Row(u"zebra"_s);
    ASSERT_NE(zebra, nullptr);
    // zebra's CustomUnits 5 and FpUnits 7 appear in columns 3 and 4, and region word 3 appears as
    // "US". Column 6 holds the path, column 7 the file name and column 8 CustomVersion 1.
    const QStringList expected{u"Game"_s, u"zebra"_s, u"5/---"_s, u"5"_s, u"7"_s, u"US"_s,
                               WindowFixture::Shown(window.programFolder / "Zebra/ZEBRA.ADD"),
                               u"ZEBRA.ADD"_s, u"1"_s, u"0"_s};
    for (int column = 0; column < 10; ++column) EXPECT_EQ(zebra->text(column), expected[column]) << column;

    // The shown columns share the client area: 5/17, a half, and the rest.
    struct Case {
        int width, type, name, units;
    };
    // Worked case: at width 500, type is 500*5/17 = 147 after truncation, name is 250, and units
    // gets the remaining 103. At width 340, the split is 100, 170 and 70.
    for (const Case& c : {Case{500, 147, 250, 103}, Case{340, 100, 170, 70}}) {
        // Adding the frame and scroll bar overhead to the width makes the viewport exactly c.width
        // wide.
        list.resize(c.width + list.width() - list.viewport()->width(), list.height());
        ASSERT_EQ(list.viewport()->width(), c.width);
        EXPECT_EQ(list.header()->sectionSize(0), c.type) << c.width;
        EXPECT_EQ(list.header()->sectionSize(1), c.name) << c.width;
        EXPECT_EQ(list.header()->sectionSize(2), c.units) << c.width;
    }
}

TEST(PackageList, AHeaderClickSortsRisingAndASecondOneFalling) {
    Library window;
    window.Start();
    QHeaderView& header = *window.list()->header();
    auto clickHeader = [&](int column) {
        // The click lands 4 px inside the section and halfway down, away from the section's left
        // edge.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 4, header.height() / 2));
    };
    // Byte order, letter case included: capitals before small letters.
    clickHeader(1);
    // "Test Dance" is the fixture's own package.
    EXPECT_EQ(window.Column(1), (QStringList{u"Alpha"_s, u"Huge"_s, u"Test Dance"_s, u"zebra"_s}));
    clickHeader(1);
    EXPECT_EQ(window.Column(1), (QStringList{u"zebra"_s, u"Test Dance"_s, u"Huge"_s, u"Alpha"_s}));
    // A first click on another column sorts it rising. Both Dance rows sort together.
    clickHeader(0);
    EXPECT_EQ(window.Column(0), (QStringList{u"Boot"_s, u"Dance"_s, u"Dance"_s, u"Game"_s}));
    // Rows keep their values: selecting one after the sort describes that package.
    window.Select(u"zebra"_s);
    // The file name column still belongs to the same row after sorting.
    EXPECT_EQ(window.Row(u"zebra"_s)->text(7), u"ZEBRA.ADD"_s);
}

TEST(PackageList, DescribesTheSelectedPackage) {
    Library window;
    // A package of the Japanese region, listed because this program's region is the Japanese one.
    test::PackageBuilder()
        .RegionWord(2)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("L2", "Dance")
        .Names("N2", "N2")
        .WriteTo(window.programFolder / "Japan/JAPAN.ADD");
    // The Japanese package has an INTRO.DAT, yet the description box must stay empty for it.
    WriteFile(window.programFolder / "Japan/INTRO.DAT", "Konnichiwa");
    test::PackageBuilder()
        .RegionWord(1)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("L2", "Dance")
        .Names("N2", "No intro")
        .WriteTo(window.programFolder / "NoIntro/NOINTRO.ADD");
    // With ID "2", the Japanese-region package is listed.
    window.settings.values["ID"] = "2";
    std::string longText;
    // Builds 5000 repeating digits, longer than the description box takes.
    for (int i = 0; longText.size() < 5000; ++i) longText += std::to_string(i % 10);
    WriteFile(window.programFolder / "Alpha/INTRO.DAT", longText);
    window.Start();
    EXPECT_EQ(window.Description(), UiText(kTextSelectPackageHint));

    window.Select(u"Alpha"_s);
    // Only the first 1023 bytes are shown, read as Latin-1.
    EXPECT_EQ(window.Description(), QString::fromLatin1(longText.substr(0, 1023)));
    // This build's language is not Japanese: a Japanese package's description stays empty.
    window.Select(u"N2"_s);
    EXPECT_EQ(window.Description(), QString());
    // Without INTRO.DAT the box is empty; with no selection it asks for one again.
    window.Select(u"No intro"_s);
    EXPECT_EQ(window.Description(), QString());
    // Clearing the selection in code, with no click, brings the hint back.
    window.list()->clearSelection();
    EXPECT_EQ(window.Description(), UiText(kTextSelectPackageHint));
}

// Keeps the paths the desktop was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Registering a handler for the "file" scheme sends each file URL opened through
    // QDesktopServices to Open, looked up by name. The destructor removes the handler so later
    // tests are unaffected.
    OpenedUrls() { QDesktopServices::setUrlHandler(u"file"_s, this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(u"file"_s); }

    // Q_INVOKABLE is needed so the handler can be called by its name.
    Q_INVOKABLE void Open(const QUrl& url) { paths << url.toLocalFile(); }

    QStringList paths;
};

// Opens the popup menu with a right click on `row` (the empty part of the list when null), and
// picks `item` in it; the enabled state of each item as the menu showed it.
QMap<QString, bool> RightClick(Library& window, QTreeWidgetItem* row, const QString& item) {
    QMap<QString, bool> enabled;
    // The poll is started before the click because the menu runs its own event loop, and the timer
    // has to fire inside it.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Records every item's enabled state before acting. Then it clicks the chosen item, or
            // closes the menu if none matches, so that the menu's loop returns.
            enabled[action->text()] = action->isEnabled();
            if (action->text() == item) chosen = action;
        }
        if (chosen) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else menu->close();
    });
    poll.start();
    QTreeWidget& list = *window.list();
    // With no row, the point is 10 px in and 5 px above the viewport's bottom, below the last of
    // the few rows.
    const QPoint at = row ? list.visualItemRect(row).center() : QPoint(10, list.viewport()->height() - 5);
    // A left click first selects the row, since the menu acts on the selection.
    if (row) QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, at);
    // Waits up to 500 turns of 10 ms each, about 5 s, for the poll to find the menu.
    for (int turn = 0; turn < 500 && poll.isActive(); ++turn) QTest::qWait(10);
    EXPECT_FALSE(poll.isActive()) << "no popup menu";
    return enabled;
}

TEST(PackageList, PopupMenuOpensTheReadmeOrTheFolder) {
    Library window;
    WriteFile(window.programFolder / "Alpha/README.TXT", "read me");
    window.Start();
    OpenedUrls opened;
    const QString readme = UiText(texts::kMenuOpenReadme);
    const QString location = UiText(texts::kMenuOpenLocation);

    // A package folder without README.TXT: the item is greyed.
    auto shown = RightClick(window, window.Row(u"zebra"_s), {});
    // Each default is the opposite of the expected value, so a missing item fails the check.
    EXPECT_EQ(shown.value(readme, true), false);
    EXPECT_EQ(shown.value(location, false), true);

    shown = RightClick(window, window.Row(u"Alpha"_s), readme);
    EXPECT_EQ(shown.value(readme, false), true);
    // The returned states are not checked here; only the opened path counts.
    shown = RightClick(window, window.Row(u"Alpha"_s), location);
    // No selection: the Custom Data folder itself.
    window.list()->clearSelection();
    RightClick(window, nullptr, location);
    // The three opens arrive in order: the README file, the package folder with a trailing
    // separator, and the folder box's current folder.
    EXPECT_EQ(opened.paths, (QStringList{QtFromPath(window.programFolder / "Alpha/README.TXT"),
                                         QtFromPath(window.programFolder / "Alpha/"),
                                         window.Find<QComboBox>(kIdFolderBox)->currentText()}));
}

TEST(PackageList, BrowseAddsTheChosenFolderOnTopEachTimeAndListsIt) {
    Library window;
    test::PackageBuilder()
        .RegionWord(3)
        .CustomVersion(2)
        .TypeKeyword("DANCE")
        .TypeLabels("L2", "Dance")
        .Names("N2", "Elsewhere")
        .WriteTo(window.dir / "other/One/ONE.ADD");
    window.Start();
    auto* box = window.Find<QComboBox>(kIdFolderBox);
    const QString other = WindowFixture::Shown(window.dir / "other");
    // The same folder is chosen twice, and each choice adds it again on top, so the count goes to
    // 2 and then 3.
    for (int time = 1; time <= 2; ++time) {
        // The driver is installed before the click because the file dialog blocks inside its own
        // loop.
        NextModalDialog<QFileDialog> choose([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), UiText(kTextChooseFolder));
            dialog.setDirectory(other);
            // Selecting the folder's own path lets Open accept that folder.
            dialog.selectFile(other);
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        QTest::mouseClick(window.Find(kIdBrowse), Qt::LeftButton);
        window.WaitUntilIdle();
        ASSERT_TRUE(choose.opened);
        EXPECT_EQ(box->count(), 1 + time);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->currentText(), other);
        // The list then shows only the chosen folder's package.
        EXPECT_EQ(window.Column(1), QStringList{u"Elsewhere"_s});
    }
    // Cancel changes nothing.
    NextModalDialog<QFileDialog> cancel([](QFileDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(window.Find(kIdBrowse), Qt::LeftButton);
    window.WaitUntilIdle();
    // A cancelled dialog leaves the three entries as they were.
    EXPECT_EQ(box->count(), 3);
}

TEST(PackageList, RowsThatCannotFitAreGreyOnceAMediaIsOpen) {
    const QColor black(0, 0, 0);
    Library window;
    window.Start();
    // Without a media nothing is grey.
    EXPECT_GT(test::TextPixels(*window.list(), window.Row(u"Huge"_s), black), 0);
    window.OpenMedia();
    // Huge is the row expected not to fit on the media that OpenMedia opens, so no black is left
    // in it, while Alpha stays black.
    EXPECT_EQ(test::TextPixels(*window.list(), window.Row(u"Huge"_s), black), 0);
    // Light grey lies close to the white background, so it is matched with a finer tolerance.
    EXPECT_GT(test::TextPixels(*window.list(), window.Row(u"Huge"_s), QColor(210, 210, 210), 20), 0);
    EXPECT_GT(test::TextPixels(*window.list(), window.Row(u"Alpha"_s), black), 0);
}

}  // namespace
}  // namespace tw::app

#include "PackageListTest.moc"
