// The texts of packages and of the media as the window shows them: Shift_JIS for the Japanese
// interface (--language JP), Windows-1252 for the other.

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/CommandLineInfo.h"
#include "app/FormIds.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"

namespace tw::app {
namespace {

using namespace Qt::StringLiterals;

// Each case pairs an argument list with the value LanguageAsked must return. Only an upper-case
// "JP" (2) or "US" (3) counts, given either as a separate argument or after "=". An argument
// before it, such as "/Embedding", does not hide it. A lower-case value or a missing one gives
// nullopt.
TEST(Language, TheCommandLineChoosesTheInterfaceLanguage) {
    const std::pair<QStringList, std::optional<int>> cases[] = {
        {{"tailwright"}, std::nullopt},
        {{"tailwright", "--language", "JP"}, 2},
        {{"tailwright", "--language=JP"}, 2},
        {{"tailwright", "--language", "US"}, 3},
        {{"tailwright", "--language", "jp"}, std::nullopt},
        {{"tailwright", "--language"}, std::nullopt},
        {{"tailwright", "/Embedding", "--language=US"}, 3},
    };
    // On failure, the message shows the argument line that failed.
    for (const auto& [arguments, language] : cases)
        EXPECT_EQ(LanguageAsked(arguments), language) << arguments.join(' ').toStdString();
}

TEST(Language, PackageAndMediaTextsAreDecodedByTheInterfaceLanguage) {
    // "ダンス" (dance) and "ハロー" (hello) in Shift_JIS; the other language's texts in Windows-1252.
    const std::string dance = "\x83\x5f\x83\x93\x83\x58";
    const std::string hello = "\x83\x6e\x83\x8d\x81\x5b";
    struct Case {
        std::optional<int> language;
        QString label, name, entry;
    };
    // The package and the media carry two texts for each thing. Under language 2 the window must
    // show the first text, decoded as Shift_JIS. Under language 3 it must show the second, decoded
    // as Windows-1252, so "Caf\xE9" becomes "Café".
    for (const Case& c : {Case{2, u"ダンス"_s, u"ダンス"_s, u"ハロー"_s}, Case{3, u"Danse"_s, u"Café"_s, u"Olé"_s}}) {
        test::WindowFixture window;
        // This is set before Start so that the window is built in that language.
        window.uiLanguage = c.language;
        test::PackageBuilder()
            .RegionWord(1)
            .CustomVersion(2)
            .TypeKeyword("DANCE")
            .TypeLabels(dance, "Danse")
            .Names(dance, "Caf\xE9")
            .WriteTo(window.programFolder / "Jp/JP.ADD");
        // Start comes after the package is written, so the package scan finds it.
        window.Start();
        test::MediaContent content;
        content.customList = "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n"
                             "BOOT\t" + hello + "\tBoot\t" + hello + "\tOl\xE9\t1\t0\t0\t0\r\n";
        test::WriteMedia(window.dir / "pod", content);
        // The trailing empty component gives the drive path a closing separator.
        ASSERT_EQ(window.view().model().OpenDrive(window.dir / "pod" / ""), 0);
        auto* list = window.Find<QTreeWidget>(kIdPackageList);
        QStringList names, labels;
        // Column 0 holds the type label and column 1 the name.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            labels << list->topLevelItem(i)->text(0);
            names << list->topLevelItem(i)->text(1);
        }
        EXPECT_TRUE(names.contains(c.name)) << names.join(u", "_s).toStdString();
        EXPECT_TRUE(labels.contains(c.label)) << labels.join(u", "_s).toStdString();
        auto* tree = window.Find<QTreeWidget>(kIdMediaTree);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        ASSERT_GT(tree->topLevelItem(0)->childCount(), 0);
        // The first child of the first group is the BOOT entry, the only entry after the header
        // line.
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), c.entry);
    }
}

}  // namespace
}  // namespace tw::app
