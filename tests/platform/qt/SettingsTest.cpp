/*
 * Tests the settings layer over QSettings, with both the user's and the machine-wide store pointed
 * at scratch folders. A value in the user's store wins over the machine-wide one, and a missing
 * value or unknown key returns nonzero and leaves the caller's string untouched. Written values
 * read back, cut to 255 bytes on a UTF-8 character boundary. A write of an unchanged value leaves
 * the file alone, and a stored value of another type reads as text.
 */
#include "platform/qt/Settings.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "support/TempDir.h"

namespace tw {
namespace {

using test::TempDir;
using test::WriteFile;

// Points the user's and the machine-wide stores at two scratch folders.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        // QSettings::setPath holds for the whole process and every later QSettings of this format
        // and scope, so each fixture points both scopes at its own folder before any read or
        // write.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((dir / "user").string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QString::fromStdString((dir / "system").string()));
    }

    void WriteStore(const char* scope, std::string_view lines) {
        // Values are written under the [Common] group, where ReadSetting finds them.
        WriteFile(dir / scope / "VEXA" / "Tailwright.conf", "[Common]\n" + std::string(lines));
    }

    TempDir dir;
};

TEST_F(SettingsTest, UserValueWinsAndMachineWideValueIsTheFallback) {
    WriteStore("system", "FpPath=/media/machine\nCusPath=/srv/custom\n");
    WriteStore("user", "FpPath=/media/user\n");

    std::string fp, cus;
    // Zero means the value was found; the user's store answers first.
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingFpPath, fp), 0);
    EXPECT_EQ(fp, "/media/user");
    // The user's store has no CusPath, so the machine-wide value is returned.
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, cus), 0);
    EXPECT_EQ(cus, "/srv/custom");
}

TEST_F(SettingsTest, MissingValueLeavesTheCallersValue) {
    std::string value = "kept";
    // Nonzero means not found, and the string keeps what the caller put in it.
    EXPECT_NE(ReadSetting(kSettingsKey, kSettingSamplePath, value), 0);
    EXPECT_EQ(value, "kept");
    EXPECT_NE(ReadSetting("not a key", kSettingId, value), 0);
    EXPECT_EQ(value, "kept");
}

TEST_F(SettingsTest, WrittenValuesReadBackAndLongValuesAreCut) {
    EXPECT_EQ(WriteSetting(kSettingsKey, kSettingCusPath, "/home/u/Custom Data"), 0);
    std::string value;
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, value), 0);
    EXPECT_EQ(value, "/home/u/Custom Data");

    EXPECT_EQ(WriteSetting(kSettingsKey, kSettingCusPath, std::string(300, 'x')), 0);
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, value), 0);
    // 300 bytes are cut to the first 255.
    EXPECT_EQ(value, std::string(255, 'x'));

    // A cut never splits a character: 254 bytes of 'x' then a two-byte letter keep 254 bytes.
    EXPECT_EQ(WriteSetting(kSettingsKey, kSettingCusPath, std::string(254, 'x') + "\xC3\xA9"), 0);
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, value), 0);
    // Keeping 255 bytes would split the two-byte letter, so the cut falls back to 254 and drops
    // the letter whole.
    EXPECT_EQ(value, std::string(254, 'x'));
}

// Every write ends with the same two values: a store that holds them already is not rewritten.
TEST_F(SettingsTest, UnchangedValueLeavesTheFileAsItIs) {
    WriteStore("user", "CusPath=/home/u/Custom Data\n; written by hand\n");
    const std::filesystem::path file = dir / "user" / "VEXA" / "Tailwright.conf";
    EXPECT_EQ(WriteSetting(kSettingsKey, kSettingCusPath, "/home/u/Custom Data"), 0);
    // The hand-written comment line survives, which shows the file was not rewritten.
    EXPECT_NE(test::ReadFile(file).find("; written by hand"), std::string::npos);

    EXPECT_EQ(WriteSetting(kSettingsKey, kSettingCusPath, "/home/u/Other"), 0);
    // A changed value rewrites the file through QSettings, which drops the hand-written comment
    // line.
    EXPECT_EQ(test::ReadFile(file).find("; written by hand"), std::string::npos);
    std::string value;
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingCusPath, value), 0);
    EXPECT_EQ(value, "/home/u/Other");
}

TEST_F(SettingsTest, ValueOfAnotherTypeIsTakenAsText) {
    // QSettings writes values that are not strings in @Variant(...) form, so this reads back as an
    // integer rather than as a string.
    WriteStore("user", "ID=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x2)\n");  // an int 2
    std::string id;
    EXPECT_EQ(ReadSetting(kSettingsKey, kSettingId, id), 0);
    // The integer is converted to its decimal text instead of being refused.
    EXPECT_EQ(id, "2");
}

}  // namespace
}  // namespace tw
