// Slots, units, the display model and the edits of the working list.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "media/CustomList.h"
#include "media/EditSession.h"
#include "media/MediaTypes.h"
#include "platform/Messages.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;
using test::WriteCapacityFile;

// A model as after opening a media of CUSTOM version 2 (40 Custom Units, 12 FP Units), with the
// program data folder, its deletion markers and a few packages in a scratch folder.
class MediaEditTest : public ::testing::Test {
protected:
    // Capacity files for CUSTOM versions 1 and 2: version 1 has 30 Custom Units (DANCE's 3 leave
    // the "27" in UnitsCountByStateAndVersion) and version 2 has 40 Custom Units and 12 FP Units.
    MediaEditTest() {
        WriteCapacityFile(dir / "program", 1, 30, 9, 5);
        WriteCapacityFile(dir / "program", 2, 40, 12, 5);
        SetProgramDataFolder(dir / "program");
        LoadCapacityTable(ProgramDataFolder(), capacity);
        for (int v : {1, 2}) {
            fs::path folder = dir / "program/COMMON" / ("DATA" + std::to_string(v));
            // Each version folder gets the same markers; Remove appends them as entries, and the
            // INHE marker's 4 Custom Units and 2 FP Units are held back from the free units while
            // inheActive is set.
            Marker("PLAYMODE1").WriteTo(folder / "DELGM.DAT");
            Marker("DANCE").WriteTo(folder / "DELDA.DAT");
            Marker("BOOT").WriteTo(folder / "DELBG.DAT");
            Marker("").WriteTo(folder / "DELTD.DAT");
            Marker("INHE").CustomUnits(4).FpUnits(2).WriteTo(folder / "DELIN.DAT");
        }
    }
    // Clears the folder that the constructor set, because it lies inside `dir`, which is removed
    // after this body runs.
    ~MediaEditTest() override { SetProgramDataFolder({}); }

    static PackageBuilder Marker(std::string_view type) {
        PackageBuilder marker;
        marker.TypeKeyword(type).TypeLabels("L2", "Marker").Names("N2", "Marker");
        return marker;
    }

    // Labels and names are built from the type and the file name, so a test can tell which package
    // fields AddEntry copies into the entry.
    fs::path Package(const std::string& file, std::string_view type, int16_t units, int16_t fp = 0,
                     uint16_t sp = 0) {
        fs::path path = dir / "packages" / file;
        PackageBuilder()
            .RegionWord(3)
            .CustomVersion(2)
            .TypeKeyword(type)
            .TypeLabels("L2:" + std::string(type), "Type " + std::string(type))
            .Names("N2:" + file, "Name " + file)
            .CustomUnits(units)
            .FpUnits(fp)
            .SpLevel(sp)
            .RvarSkipFlag(1)
            .WriteTo(path);
        return path;
    }

    // These fields are what CannotFit and Assign check, not the units in the file: Row(boot, 11,
    // ...) cannot fit even though boot.ADD holds 10.
    PackageEntry Row(const fs::path& path, int16_t units, int16_t fp = 0, uint16_t typeCode = 3, uint16_t sp = 0,
                     uint16_t version = 2) {
        PackageEntry row;
        row.filePath = path;
        row.customUnits = units;
        row.fpUnits = fp;
        row.typeCode = typeCode;
        row.spLevel = sp;
        row.customVersion = version;
        return row;
    }

    // The session as after opening a media with this CUS.CFG; `edit` changes the working list
    // before the first display.
    void Open(std::string_view customList, uint16_t customVersion = 2,
              const std::function<void(MediaEntryList&)>& edit = {}) {
        // The context must be set before Begin so the session knows the version and capacities to
        // count units against.
        session.SetContext({&capacity, uiLanguage, customVersion, inheActive});
        MediaEntryList saved;
        ParseCustomList(customList, saved, capacity.depUnits);
        // The working list is a separate copy, so the edits made here and later by AddEntry,
        // Assign or Remove can be compared against savedList, for example after Undo.
        MediaEntryList working = saved;
        if (edit) edit(working);
        session.Begin(saved, working, true);
    }

    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        // "type:state" shows both the order of the entries and each edit state as a number: an
        // entry added with ADD_ITEM shows ":1".
        for (const auto& e : session.workingList().entries) types.push_back(e.typeName + ":" + std::to_string(e.editState));
        return types;
    }

    TempDir dir;
    CapacityTable capacity;
    int uiLanguage = 3;
    bool inheActive = false;
    EditSession session;
    RecordingMessages messages;
};

// Header only: headerText "H" and no entries.
constexpr const char* kHeader = "KAVOWARE\tH\tnull\tnull\tnull\tnull\n";

TEST_F(MediaEditTest, TypeTables) {
    EXPECT_EQ(TypeNumber("BOOT"), 1);
    EXPECT_EQ(TypeNumber("PLAYMODE3"), 4);
    EXPECT_EQ(TypeNumber("GSOUND2"), 23);
    // The lookup is case-sensitive: "boot" is unknown and gives 0.
    EXPECT_EQ(TypeNumber("boot"), 0);
    EXPECT_EQ(TypeImage("SP"), kSpImage);
    EXPECT_EQ(TypeImage("SBC"), 20);
    EXPECT_EQ(TypeImage("INHE"), 0);
}

TEST_F(MediaEditTest, UnitsCountByStateAndVersion) {
    const std::string list = std::string(kHeader) + "DANCE\ta\tb\tc\td\t3\t1\t0\t0\nBOOT\ta\tb\tc\td\t2\t2\t0\t0\n";
    Open(list);
    // DANCE uses 3/1 and BOOT 2/2: 40-5 = 35 Custom Units and 12-3 = 9 FP Units are free.
    EXPECT_EQ(session.freeUnitsText(), "35/9");
    Open(list, 2, [](MediaEntryList& working) {
        working.entries[0].editState = DELETE_ITEM;    // no longer counts
        working.entries[1].editState = HIDE_ADD_ITEM;  // counts though not shown
    });
    // The deleted DANCE is not counted, but the hidden BOOT is: 40-2 = 38 and 12-2 = 10.
    EXPECT_EQ(session.freeCustomUnits(), 38);
    EXPECT_EQ(session.freeFpUnits(), 10);

    Open(std::string(kHeader) + "DANCE\ta\tb\tc\td\t3\t1\t0\t0\n", 1);
    EXPECT_EQ(session.freeUnitsText(), "27/---");
    EXPECT_EQ(session.freeFpUnits(), -1);  // version 1 has no FP Units at all
}

TEST_F(MediaEditTest, InheHoldsBackTheMarkersUnits) {
    inheActive = true;
    Open(kHeader);
    // The INHE marker's 4 and 2 are held back: 40-4 = 36 and 12-2 = 10.
    EXPECT_EQ(session.freeCustomUnits(), 36);
    EXPECT_EQ(session.freeFpUnits(), 10);
}

TEST_F(MediaEditTest, SpLevelFromShownSpEntriesOnly) {
    const std::string list = std::string(kHeader) + "SP\ta\tb\tc\td\t0\t0\t3\t0\nSP\ta\tb\tc\td\t0\t0\t9\t0\n";
    Open(list);
    EXPECT_EQ(session.maxSpLevel(), 9);
    Open(list, 2, [](MediaEntryList& working) { working.entries[1].editState = HIDE_ADD_ITEM; });
    // With the level-9 entry hidden, only the shown level 3 counts; with no SP entries the result
    // is -1.
    EXPECT_EQ(session.maxSpLevel(), 3);
    Open(kHeader);
    EXPECT_EQ(session.maxSpLevel(), -1);
}

TEST_F(MediaEditTest, AddEntryTakesTheHeaderAndTheGameSlot) {
    Open(std::string(kHeader) + "PLAYMODE3\ta\tb\tc\td\t1\t0\t0\t0\nDANCE\ta\tb\tc\td\t1\t0\t0\t0\n");
    fs::path game = Package("game.ADD", "PLAYMODE1", 5, 2, 0);
    session.AddEntry(game, 3, ADD_ITEM);
    // The PLAYMODE1 package goes into slot 3 under the slot's type name PLAYMODE3, appended with
    // ADD_ITEM, and the slot's earlier entry changes to state 6.
    EXPECT_EQ(Types(), (std::vector<std::string>{"PLAYMODE3:6", "DANCE:0", "PLAYMODE3:1"}));
    const auto& added = session.workingList().entries.back();
    EXPECT_EQ(added.sourcePath, game);
    EXPECT_EQ(added.nameOther, "Name game.ADD");
    EXPECT_EQ(added.nameLang2, "N2:game.ADD");
    EXPECT_EQ(added.typeLabelOther, "Type PLAYMODE1");
    // Units, FP Units and the skip flag come from the package file.
    EXPECT_EQ((std::array{added.customUnits, added.fpUnits, added.rvarSkipFlag}), (std::array{5, 2, 1}));
    EXPECT_TRUE(IsGamePackage(game));

    // A file that cannot be read gives an empty entry.
    session.AddEntry(dir / "missing.ADD", 1, ADD_ITEM);
    const auto& empty = session.workingList().entries.back();
    // The unreadable file still appends an entry, with an empty type name and no units.
    EXPECT_EQ(empty.typeName, "");
    EXPECT_EQ(empty.customUnits, 0);
    EXPECT_FALSE(IsGamePackage(dir / "missing.ADD"));
}

TEST_F(MediaEditTest, DisplayGroupsByLabelWithItemValuesAndColours) {
    Open(std::string(kHeader) +
             "DANCE\tL2\tDance\tN2\tSamba\t1\t0\t0\t0\n"
             "BOOT\tL2\tBoot\tN2\tHello\t1\t0\t0\t0\n"
             "DANCE\tL2\tDance\tN2\tTango\t1\t0\t0\t0\n"
             "DANCE\tL2\tdance\tN2\tWaltz\t1\t0\t0\t0\n"
             "PLAYMODE2\tL2\tGame\tN2\tOld\t1\t0\t0\t0\n"
             "PLAYMODE2\tL2\tGame\tN2\tNew\t1\t0\t0\t0\n"
             "PLAYMODE2\tL2\tGame\tN2\tKept\t1\t0\t0\t0\n"
             "PLAYMODE9\tL2\tGame\tN2\tNowhere\t1\t0\t0\t0\n",
         2, [](MediaEntryList& working) {
             working.entries[1].editState = HIDE_DELETE_ITEM;
             working.entries[2].editState = ADD_ITEM;
             working.entries[4].editState = DELETE_ITEM;
             working.entries[5].editState = ADD_ITEM;
         });

    const auto& tree = session.display().tree;
    // Groups follow typeLabelOther exactly, so "Dance" and "dance" are separate groups, and the
    // entry marked HIDE_DELETE_ITEM appears in neither the tree nor the game lists.
    ASSERT_EQ(tree.size(), 2u);  // "Dance" and "dance"; the hidden BOOT entry shows nowhere
    EXPECT_EQ(tree[0].text, "Dance");
    // A group's value is the working index of its first entry: 0 for Samba, and 3 for Waltz under
    // "dance".
    EXPECT_EQ(tree[0].value, 0);
    EXPECT_EQ(tree[0].image, 3);
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[1].text, "Tango");
    // An item's value is its edit state times 65536 plus its working index: Tango's ADD_ITEM state
    // and index 2.
    EXPECT_EQ(tree[0].children[1].value, ADD_ITEM * 65536 + 2);  // index 2: the gap of index 1 stays
    EXPECT_EQ(tree[1].text, "dance");
    EXPECT_EQ(tree[1].value, 3);

    const auto& game2 = session.display().games[1];
    // Slot 2's three PLAYMODE2 entries land in games[1], the deleted "Old" among them.
    ASSERT_EQ(game2.items.size(), 3u);
    EXPECT_EQ(game2.items[0].text, "Kept");  // inserted last, on top
    // Kept is index 6 in state 0, so its value is just 6.
    EXPECT_EQ(game2.items[0].value, 6);
    EXPECT_EQ(game2.items[2].text, "Old");
    EXPECT_EQ(game2.textColor, kBlack);  // the colour of the entry inserted last
    for (int list : {0, 2}) {
        ASSERT_EQ(session.display().games[list].items.size(), 1u);
        // Slots with no entry get one "Unused" item with the placeholder value, drawn in blue.
        EXPECT_EQ(session.display().games[list].items[0].text, "Unused");
        EXPECT_EQ(session.display().games[list].items[0].value, kPlaceholderValue);
        EXPECT_EQ(session.display().games[list].textColor, kBlue);
    }
    // PLAYMODE9 has no list but still receives its index as displayIndex.
    EXPECT_EQ(session.workingList().entries[7].displayIndex, 7);

    // The colour comes from the state in the value's upper part: added is red, deleted light grey,
    // the placeholder blue and an unchanged entry black; a selected item is always selected grey.
    EXPECT_EQ(TreeItemColor(ADD_ITEM * 65536 + 2, false), kRed);
    EXPECT_EQ(TreeItemColor(DELETE_ITEM * 65536, false), kLightGrey);
    EXPECT_EQ(TreeItemColor(kPlaceholderValue, false), kBlue);
    EXPECT_EQ(TreeItemColor(3, false), kBlack);
    EXPECT_EQ(TreeItemColor(3, true), kSelectedGrey);
}

// What is shown is decoded for the interface language; the stored bytes travel beside it.
TEST_F(MediaEditTest, TextsFollowTheInterfaceLanguageDecoded) {
    const std::string dance = "\x83\x5f\x83\x93\x83\x58";  // "ダンス" in Shift_JIS
    const std::string list = std::string(kHeader) + "DANCE\t" + dance + "\tD\xE4nce\tJName\tSamba\t1\t0\t0\t0\n";
    uiLanguage = 2;
    Open(list);
    // With language 2 the label is decoded from Shift_JIS into this UTF-8 text, while `bytes`
    // keeps the stored bytes.
    EXPECT_EQ(session.display().tree[0].text, "\xE3\x83\x80\xE3\x83\xB3\xE3\x82\xB9");
    EXPECT_EQ(session.display().tree[0].bytes, dance);
    EXPECT_EQ(session.display().tree[0].children[0].text, "JName");
    uiLanguage = 3;
    Open(list);
    EXPECT_EQ(session.display().tree[0].text, "D\xC3\xA4nce");  // Windows-1252
    EXPECT_EQ(session.display().tree[0].bytes, "D\xE4nce");
}

TEST_F(MediaEditTest, EmptyListShowsPlaceholdersOnlyWhenAsked) {
    Open(kHeader);
    ASSERT_EQ(session.display().tree.size(), 1u);
    // An empty list shows a single "Not Customized" item with the placeholder value.
    EXPECT_EQ(session.display().tree[0].text, Text(kTextNotCustomized));
    EXPECT_EQ(session.display().tree[0].value, kPlaceholderValue);

    session.Clear();
    EXPECT_TRUE(session.display().tree.empty());
    for (const auto& list : session.display().games) EXPECT_TRUE(list.items.empty());
    // No media: zero units in the form of the version.
    EXPECT_EQ(session.freeUnitsText(), "0/0");
    Open(kHeader, 1);
    session.Clear();
    EXPECT_EQ(session.freeUnitsText(), "0/---");
}

TEST_F(MediaEditTest, AssignmentChecksUnitsExactly) {
    // DANCE uses 30/10, leaving exactly 10 Custom Units and 2 FP Units.
    Open(std::string(kHeader) + "DANCE\ta\tb\tc\td\t30\t10\t0\t0\n");
    fs::path boot = Package("boot.ADD", "BOOT", 10, 2);
    PackageEntry exact = Row(boot, 10, 2, 13);
    // A row that uses exactly what is free still fits; one more unit of either kind does not.
    EXPECT_FALSE(session.CannotFit(exact));
    EXPECT_TRUE(session.CannotFit(Row(boot, 11, 0, 13)));
    EXPECT_TRUE(session.CannotFit(Row(boot, 1, 3, 13)));
    // A package of CUSTOM version 1 is greyed only for lack of Custom Units.
    EXPECT_FALSE(session.CannotFit(Row(boot, 1, 3, 13, 0, 1)));

    EXPECT_TRUE(session.Assign(exact, 0, messages));
    EXPECT_TRUE(messages.entries.empty());
    // The assignment used all the free units.
    EXPECT_EQ(session.freeUnitsText(), "0/0");

    // The check itself still counts the FP Units of a version-1 package.
    session.Undo();
    EXPECT_FALSE(session.Assign(Row(boot, 1, 3, 13, 0, 1), 0, messages));
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientFpUnits});
    messages.entries.clear();
    EXPECT_FALSE(session.Assign(Row(boot, 11, 0, 13), 0, messages));
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientCustomUnits});
    // Refused assignments change nothing in the working list.
    EXPECT_EQ(session.workingList(), session.savedList());
}

TEST_F(MediaEditTest, UnitCheckCountsTheHeldBackUnits) {
    inheActive = true;  // DELIN.DAT holds back 4 and 2
    Open(std::string(kHeader));
    fs::path boot = Package("boot.ADD", "BOOT", 37, 0);
    // With 4 Custom Units held back only 36 are free, so 37 is refused and 36 accepted.
    EXPECT_FALSE(session.Assign(Row(boot, 37, 0, 13), 0, messages));
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextInsufficientCustomUnits});
    EXPECT_TRUE(session.Assign(Row(boot, 36, 0, 13), 0, messages));
}

TEST_F(MediaEditTest, SpPackageBelowTheMediaLevelCannotFit) {
    Open(std::string(kHeader) + "SP\ta\tb\tc\td\t0\t0\t5\t0\n");
    fs::path sp = Package("sp.ADD", "SP", 0, 0, 4);
    // A package whose SP level is below the media's highest SP level, 5, cannot fit; level 5 fits,
    // and on a media without SP entries level 0 fits.
    EXPECT_TRUE(session.CannotFit(Row(sp, 0, 0, 14, 4)));
    EXPECT_FALSE(session.CannotFit(Row(sp, 0, 0, 14, 5)));
    Open(kHeader);
    EXPECT_FALSE(session.CannotFit(Row(sp, 0, 0, 14, 0)));
}

TEST_F(MediaEditTest, ReassigningASlotShowsOnlyTheLatestAndUndoRestores) {
    Open(std::string(kHeader) + "PLAYMODE2\tL2\tGame\tN2\tFromMedia\t1\t0\t0\t0\n");
    ASSERT_TRUE(session.Assign(Row(Package("a.ADD", "PLAYMODE1", 1), 1, 0, 1), 2, messages));
    ASSERT_TRUE(session.Assign(Row(Package("b.ADD", "PLAYMODE1", 1), 1, 0, 1), 2, messages));
    const auto& list = session.display().games[1];
    // The second assignment to slot 2 hides the first, so only b.ADD is listed, in red as an added
    // entry.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].text, "Name b.ADD");
    EXPECT_EQ(list.textColor, kRed);

    // One Undo brings back the saved list even after two assignments.
    session.Undo();
    ASSERT_EQ(session.display().games[1].items.size(), 1u);
    EXPECT_EQ(session.display().games[1].items[0].text, "FromMedia");
    EXPECT_EQ(session.workingList(), session.savedList());
}

TEST_F(MediaEditTest, RemovalQueuesTheMarkersItNeeds) {
    Open(std::string(kHeader) + "DANCE\tL2\tDance\tN2\tSamba\t3\t0\t0\t0\nBOOT\tL2\tBoot\tN2\tHi\t1\t0\t0\t0\n");
    // A child item's value removes that single entry.
    EXPECT_TRUE(session.Remove(session.display().tree[0].children[0].value, messages));
    // The removed DANCE changes to state 6 and the DANCE marker is appended in state 7.
    EXPECT_EQ(Types(), (std::vector<std::string>{"DANCE:6", "BOOT:0", "DANCE:7"}));
    EXPECT_EQ(session.workingList().entries[2].sourcePath, ProgramDataFolder() / "COMMON/DATA2/DELDA.DAT");
    // DANCE's 3 units are freed and the marker uses none, so only BOOT's 1 is counted: 40-1 = 39.
    EXPECT_EQ(session.freeCustomUnits(), 39);

    // A type-label item removes the first entry with that label.
    EXPECT_TRUE(session.Remove(session.display().tree[0].value, messages));
    EXPECT_EQ(Types(), (std::vector<std::string>{"DANCE:6", "BOOT:6", "DANCE:7", "BOOT:7"}));
}

TEST_F(MediaEditTest, RemovingTheLastGameOfVersionOneQueuesTheGameMarkers) {
    Open(std::string(kHeader) + "PLAYMODE1\tL2\tGame\tN2\tOne\t1\t0\t0\t0\n", 1);
    EXPECT_TRUE(session.Remove(session.display().games[0].items.front().value, messages));
    // On version 1, removing the only game appends the DELTD.DAT marker, with its empty type,
    // before the game marker.
    EXPECT_EQ(Types(), (std::vector<std::string>{"PLAYMODE1:6", ":7", "PLAYMODE1:7"}));
    EXPECT_EQ(session.workingList().entries[1].sourcePath, ProgramDataFolder() / "COMMON/DATA1/DELTD.DAT");
}

TEST_F(MediaEditTest, InheQueuesItsMarkerWithEveryRemoval) {
    inheActive = true;
    Open(std::string(kHeader) + "BOOT\tL2\tBoot\tN2\tHi\t1\t0\t0\t0\n");
    EXPECT_TRUE(session.Remove(session.display().tree[0].children[0].value, messages));
    // The INHE marker is appended before the removed type's own marker.
    EXPECT_EQ(Types(), (std::vector<std::string>{"BOOT:6", "INHE:7", "BOOT:7"}));
}

TEST_F(MediaEditTest, RemovalWithoutAMarkerFileStillHidesTheEntry) {
    Open(std::string(kHeader) + "ALARM\tL2\tAlarm\tN2\tRing\t1\t0\t0\t0\n");
    EXPECT_TRUE(session.Remove(session.display().tree[0].children[0].value, messages));
    // ALARM has no marker file, so the entry only changes state and no message is recorded.
    EXPECT_EQ(Types(), (std::vector<std::string>{"ALARM:6"}));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MediaEditTest, WhatCannotBeRemoved) {
    Open(std::string(kHeader) + "SP\tL2\tSP\tN2\tLevel\t0\t0\t5\t0\n");
    auto before = session.workingList();
    // An SP entry, an "Unused" item, -1 and the placeholder value are all refused and change
    // nothing.
    EXPECT_FALSE(session.Remove(session.display().tree[0].children[0].value, messages));  // SP
    EXPECT_FALSE(session.Remove(session.display().games[1].items.front().value, messages));  // "Unused"
    EXPECT_FALSE(session.Remove(-1, messages));                                             // nothing
    EXPECT_FALSE(session.Remove(kPlaceholderValue, messages));
    EXPECT_EQ(session.workingList(), before);

    Open(std::string(kHeader));
    // The "Not Customized" item cannot be removed either, and none of these refusals records a
    // message.
    EXPECT_FALSE(session.Remove(session.display().tree[0].value, messages));  // "Not Customized"
    EXPECT_TRUE(session.workingList().entries.empty());
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MediaEditTest, RemovalOnAnUnknownVersionAsksForAnUpdate) {
    // Only versions 1 and 2 have capacity files, so version 5 is unknown.
    Open(std::string(kHeader) + "BOOT\tL2\tBoot\tN2\tHi\t1\t0\t0\t0\n", 5);
    auto before = session.workingList();
    EXPECT_FALSE(session.Remove(session.display().tree[0].children[0].value, messages));
    EXPECT_EQ(messages.Ids(), std::vector<int>{kTextMustUpdate});
    EXPECT_EQ(session.workingList(), before);
}

// After a write only entries in state 0 or 1 remain, all in state 0, with the saved header.
TEST_F(MediaEditTest, CommittedKeepsWhatIsOnTheMediaOnceWritten) {
    Open(std::string(kHeader) + "DANCE\ta\tb\tc\td\t1\t0\t0\t0\nBOOT\ta\tb\tc\td\t1\t0\t0\t0\n", 2,
         [](MediaEntryList& working) { working.entries[1].editState = DELETE_ITEM; });
    session.AddEntry(Package("alarm.ADD", "ALARM", 1), 0, ADD_ITEM);
    session.AddEntry(Package("quiet.ADD", "GSOUND", 1), 0, HIDE_ADD_ITEM);
    // The HIDE_ADD_ITEM GSOUND entry and the deleted BOOT are left out; the added ALARM is kept.
    MediaEntryList committed = session.Committed();
    EXPECT_EQ(committed.headerText, "H");
    ASSERT_EQ(committed.entries.size(), 2u);
    EXPECT_EQ(committed.entries[0].typeName, "DANCE");
    EXPECT_EQ(committed.entries[1].typeName, "ALARM");
    EXPECT_EQ(committed.entries[1].editState, DEFAULT_ITEM);
}

}  // namespace
}  // namespace tw
