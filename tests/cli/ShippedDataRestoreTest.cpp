// The shipped deletion markers against the demo media and the sample packages: each marker puts
// back exactly the demo media's stock members and variables, and takes back everything a sample
// of its type changes (the members it replaces, the files it adds, the variables it sets), in
// every game mode a game package can go to. Worked out from the packages' extracted members with
// the engine's own readers and renaming rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ShippedData.h"
#include "engine/CustomDataPackage.h"
#include "engine/GameModeRename.h"
#include "engine/OdaArchive.h"
#include "engine/VarFile.h"
#include "media/DemoMedia.h"
#include "media/MediaTypes.h"
#include "platform/FileHelpers.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::MarkerFile;
using test::SamplePackages;
using test::TempDir;

constexpr int kAllGamesMarker = 14;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An archive member: info word and data.
using Member = std::pair<uint32_t, std::string>;
// Archive file name (upper case) -> member name -> member.
using Archives = std::map<std::string, std::map<std::string, Member>>;

std::map<std::string, Member> Members(const OdaArchive& archive, int gameMode) {
    std::map<std::string, Member> members;
    for (std::size_t i = 0; i < archive.MemberCount(); ++i) {
        auto data = archive.MemberData(i);
        members[RenameMemberForGameMode(archive.MemberName(i), gameMode)] = {
            archive.MemberInfo(i), std::string(reinterpret_cast<const char*>(data.data()), data.size())};
    }
    return members;
}

// The three variable files.
struct Variables {
    VarFile fvar{64};
    VarFile gvar{128};
    VarFile rvar{32};

    VarFile& For(int action) { return action == 13 ? fvar : action == 14 ? gvar : rvar; }
    bool operator==(const Variables& other) const {
        auto values = [](const VarFile& f) { return std::vector<int32_t>(f.values().begin(), f.values().end()); };
        return values(fvar) == values(other.fvar) && values(gvar) == values(other.gvar) && values(rvar) == values(other.rvar);
    }
};

// What installing a package in a game mode does, as its members say.
struct Effects {
    Archives merged;
    std::set<std::string> added;    // media paths, upper case
    std::set<std::string> deleted;  // media paths, upper case
    std::vector<std::pair<int, fs::path>> changeLists;
    int gameMode = 0;

    // Applies the change lists to `variables`, RVAR's with the game mode.
    void ApplyTo(Variables& variables) const {
        for (const auto& [action, list] : changeLists) {
            VarFile& file = variables.For(action);
            EXPECT_EQ(file.LoadChanges(list), 0) << list;
            file.ApplyChanges(action == 15 ? gameMode : 0);
        }
    }
};

class ShippedDataRestore : public ::testing::Test {
protected:
    // The demo media's stock state for CUSTOM version `version`.
    void LoadStock(int version) {
        fs::path media = dir / ("media" + std::to_string(version));
        ASSERT_EQ(WriteDemoMedia(media, {2, static_cast<uint16_t>(version), 3}), 0);
        for (const char* name : {"AUDIO.ODA", "MOTION.ODA", "LED.ODA", "DYNAUDIO.ODA"}) {
            OdaArchive archive;
            ASSERT_EQ(archive.Load(media / "ZEPH-Q/MW/DATA/P" / name), 0) << name;
            stock[name] = Members(archive, 0);
        }
        fs::path variables = media / "ZEPH-Q/APP/DATA/P";
        ASSERT_EQ(stockVariables.fvar.LoadPlain(variables / "FVAR"), 0);
        ASSERT_EQ(stockVariables.gvar.LoadScrambled(variables / "GVAR"), 0);
        ASSERT_EQ(stockVariables.rvar.LoadScrambled(variables / "RVAR"), 0);
    }

    // Extracts `package` as the write would for a slot of `gameMode` (0: no game slot) and reads
    // what its members do.
    Effects EffectsOf(const fs::path& package, int gameMode) {
        CustomDataPackage extracted;
        extracted.ReportTo(messages);
        extracted.workRoot = dir / ("work" + std::to_string(++works));
        fs::create_directories(extracted.workRoot);
        std::string slot = gameMode == 0 ? "" : "PLAYMODE" + std::to_string(gameMode);
        EXPECT_EQ(extracted.Extract(package, slot, 1, 0), 0) << package;
        Effects effects;
        effects.gameMode = extracted.GameMode();
        for (const PackageMember& member : extracted.members()) {
            fs::path file = *ResolveBelow(extracted.workRoot, "CUS\\" + member.name);
            auto renamed = [&](RenameRule rule) { return Upper(RenameForGameMode(member.name, rule, effects.gameMode)); };
            switch (member.action) {
                case 1: effects.added.insert(Upper(member.name)); break;
                case 2: {
                    OdaArchive archive;
                    EXPECT_EQ(archive.Load(file), 0) << member.name;
                    for (auto& [name, value] : Members(archive, effects.gameMode))
                        effects.merged[Upper(FileNamePart(member.name))][name] = value;
                    break;
                }
                case 4: effects.added.insert(renamed(RenameRule::Sttff)); break;
                case 5: effects.added.insert(renamed(RenameRule::Dicdat)); break;
                case 6: effects.added.insert(renamed(RenameRule::Eobj)); break;
                case 8: effects.deleted.insert(Upper(member.name)); break;
                case 9: effects.deleted.insert(renamed(RenameRule::Sttff)); break;
                case 10: effects.deleted.insert(renamed(RenameRule::Dicdat)); break;
                case 11: effects.deleted.insert(renamed(RenameRule::Eobj)); break;
                case 13:
                case 14:
                case 15: effects.changeLists.emplace_back(member.action, file); break;
                default: ADD_FAILURE() << "action " << member.action << " does nothing: " << member.name;
            }
        }
        return effects;
    }

    // A marker brings only stock members and leaves stock variables as they are.
    void ExpectRestoresStockOnly(const Effects& marker) {
        EXPECT_TRUE(marker.added.empty());
        for (const auto& [archive, members] : marker.merged) {
            ASSERT_TRUE(stock.contains(archive)) << archive;
            for (const auto& [name, member] : members) {
                ASSERT_TRUE(stock[archive].contains(name)) << archive << " " << name;
                EXPECT_EQ(member, stock[archive][name]) << archive << " " << name;
            }
        }
        Variables variables = stockVariables;
        marker.ApplyTo(variables);
        EXPECT_TRUE(variables == stockVariables);
    }

    // `marker` takes back everything `sample` does; and the sample does something to see.
    void ExpectTakesBack(const Effects& sample, const Effects& marker) {
        EXPECT_FALSE(sample.added.empty());
        bool changesAMember = false;
        for (const auto& [archive, members] : sample.merged) {
            for (const auto& [name, member] : members) {
                // Only members the media has: an added one could not be taken away again.
                ASSERT_TRUE(stock[archive].contains(name)) << archive << " " << name;
                changesAMember |= member != stock[archive][name];
                EXPECT_TRUE(marker.merged.contains(archive) && marker.merged.at(archive).contains(name))
                    << "not restored: " << archive << " " << name;
            }
        }
        EXPECT_TRUE(changesAMember);
        for (const std::string& path : sample.added) EXPECT_TRUE(marker.deleted.contains(path)) << "not deleted: " << path;

        Variables variables = stockVariables;
        sample.ApplyTo(variables);
        EXPECT_FALSE(variables == stockVariables) << "the sample changes no variable";
        marker.ApplyTo(variables);
        EXPECT_TRUE(variables == stockVariables) << "the variables are not restored";
    }

    TempDir dir;
    int works = 0;
    Archives stock;
    Variables stockVariables;
    RecordingMessages messages;
};

TEST_F(ShippedDataRestore, EveryMarkerBringsBackOnlyTheStockState) {
    for (int version : {1, 2}) {
        LoadStock(version);
        for (int typeNumber = 1; typeNumber <= 23; ++typeNumber) {
            fs::path marker = MarkerFile(version, typeNumber);
            if (marker.empty()) continue;
            // The game marker is installed for its own game mode.
            int gameMode = typeNumber >= 2 && typeNumber <= 4 ? typeNumber - 1 : 0;
            SCOPED_TRACE(marker.string() + " in game mode " + std::to_string(gameMode));
            Effects effects = EffectsOf(marker, gameMode);
            ExpectRestoresStockOnly(effects);
            if (gameMode != 0 || typeNumber == kAllGamesMarker) continue;
            // What a package of the slot type may add and mark, also where no sample shows it:
            // its own file, and its bit among the customized slot types.
            CustomDataPackage header;
            ASSERT_EQ(header.ReadHeader(marker), 0);
            EXPECT_TRUE(effects.deleted.contains("ZEPH-Q\\MW\\DATA\\C\\" + header.TypeKeyword() + ".TXT"));
            Variables variables = stockVariables;
            variables.gvar.SetValue(40, -1);
            effects.ApplyTo(variables);
            EXPECT_EQ(variables.gvar.value(40), static_cast<int32_t>(~(1u << typeNumber)));
        }
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ShippedDataRestore, TheMarkerOfEachSampleTakesItBackInEveryGameMode) {
    int checked = 0;
    for (const fs::path& sample : SamplePackages()) {
        CustomDataPackage header;
        ASSERT_EQ(header.ReadHeader(sample), 0);
        int version = header.CustomVersion();
        LoadStock(version);
        int typeNumber = TypeNumber(header.TypeKeyword());
        bool game = header.GameMode() != 0;
        for (int gameMode : game ? std::vector<int>{1, 2, 3} : std::vector<int>{0}) {
            SCOPED_TRACE(sample.string() + " in game mode " + std::to_string(gameMode));
            Effects installed = EffectsOf(sample, gameMode);
            if (typeNumber == 13) {
                // SP packages stay: there is no marker to take them back.
                EXPECT_TRUE(MarkerFile(version, typeNumber).empty());
                continue;
            }
            ExpectTakesBack(installed, EffectsOf(MarkerFile(version, game ? gameMode + 1 : typeNumber), gameMode));
            // On a CUSTOM version 1 media the last game removed brings the all-games marker.
            if (game) ExpectTakesBack(installed, EffectsOf(MarkerFile(version, kAllGamesMarker), 0));
            ++checked;
        }
    }
    EXPECT_GE(checked, 10);
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace tw
