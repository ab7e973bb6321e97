/*
 * Checks WritePackageFile, which writes a package file from header fields and a list of members.
 * Its bytes must equal what PackageBuilder makes from the same fields, and CustomDataPackage must
 * read each field back and extract the members into its work folder. Input the format cannot hold
 * is refused with kPackageRefused before the existing file is touched, and a path that cannot be
 * written gives kPackageCannotWrite without creating folders.
 */
#include "engine/PackageWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CustomDataPackage.h"
#include "platform/Messages.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

PackageHeaderFields SampleHeader() {
    PackageHeaderFields header;
    header.regionWord = 2;
    header.customVersion = 2;
    // -1 checks that a negative value survives the round trip.
    header.customVersion2 = -1;
    header.typeKeyword = "PLAYMODE1";
    header.typeLabelLang2 = "\x83\x51\x81\x5B\x83\x80";  // Shift_JIS
    header.typeLabelOther = std::string(127, 'L');        // the longest text that fits
    header.nameLang2 = "\x91\xCC\x8C\xB1\x94\xC5";
    header.nameOther = "Caf\xE9";                         // Windows-1252
    header.spLevel = 65535;
    header.customUnits = -3;
    header.fpUnits = 7;
    header.rvarSkipFlag = 1;
    return header;
}

// The members cover ordinary data, empty data, data with NUL bytes, a negative action and a
// 127-byte name, the longest that fits.
const std::vector<PackageMemberContent> kMembers = {
    {1, "ZEPH-Q\\MW\\DATA\\C\\A.TXT", "first member"},
    {8, "ZEPH-Q\\MW\\DATA\\C\\GONE.TXT", ""},
    {2, "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA", std::string("ODAR\0\0\3\0", 8)},
    {-5, std::string(127, 'n'), "x"},
};

TEST(PackageWriter, WritesTheBytesOfTheReadersLayout) {
    TempDir dir;
    fs::path path = dir / "out/P.ADD";
    fs::create_directories(path.parent_path());
    PackageHeaderFields header = SampleHeader();
    // The target folder was created above; a missing folder is the kPackageCannotWrite case below.
    ASSERT_EQ(WritePackageFile(path, header, kMembers), 0);

    // An independent builder of the same package gives the same bytes.
    PackageBuilder expected;
    expected.RegionWord(2).CustomVersion(2).CustomVersion2(-1).TypeKeyword("PLAYMODE1");
    expected.TypeLabels(header.typeLabelLang2, header.typeLabelOther).Names(header.nameLang2, header.nameOther);
    expected.SpLevel(65535).CustomUnits(-3).FpUnits(7).RvarSkipFlag(1);
    for (const auto& member : kMembers) expected.Member(member.action, member.name, member.data);
    EXPECT_EQ(ReadFile(path), expected.Bytes());

    // And the reader takes every field and member back.
    CustomDataPackage package;
    ASSERT_EQ(package.ReadHeader(path), 0);
    EXPECT_EQ(package.RegionWord(), 2);
    EXPECT_EQ(package.CustomVersion(), 2);
    EXPECT_EQ(package.CustomVersion2(), -1);
    EXPECT_EQ(package.TypeKeyword(), "PLAYMODE1");
    // Indices 2 and 3 return the texts set as the Lang2 and Other variants.
    EXPECT_EQ(package.TypeLabel(2), header.typeLabelLang2);
    EXPECT_EQ(package.TypeLabel(3), header.typeLabelOther);
    EXPECT_EQ(package.PackageName(2), header.nameLang2);
    EXPECT_EQ(package.PackageName(3), header.nameOther);
    EXPECT_EQ(package.SpLevel(), 65535);
    EXPECT_EQ(package.CustomUnits(), -3);
    EXPECT_EQ(package.FpUnits(), 7);
    EXPECT_EQ(package.RvarSkipFlag(), 1);
    EXPECT_EQ(package.MemberCount(), 4);

    RecordingMessages messages;
    package.ReportTo(messages);
    package.workRoot = dir / "work";
    fs::create_directories(package.workRoot);
    ASSERT_EQ(package.Extract(path, "", 1, 0), 0);
    ASSERT_EQ(package.members().size(), kMembers.size());
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        // Each member keeps its name and action, and its directory entry its data size, the empty
        // member included.
        EXPECT_EQ(package.members()[i], (PackageMember{kMembers[i].name, kMembers[i].action}));
        EXPECT_EQ(package.directory()[i].size, kMembers[i].data.size());
    }
    // The backslashes of a member name become folders below work/CUS.
    EXPECT_EQ(ReadFile(dir / "work/CUS/ZEPH-Q/MW/DATA/C/A.TXT"), "first member");
}

TEST(PackageWriter, RefusesWhatTheFormatCannotHoldAndLeavesTheFileAlone) {
    struct Case {
        const char* label;
        // Each case changes one thing in a copy of the sample input, to something the format
        // cannot hold.
        void (*change)(PackageHeaderFields&, std::vector<PackageMemberContent>&);
    } cases[] = {
        {"a text of 128 bytes", [](PackageHeaderFields& h, auto&) { h.nameOther = std::string(128, 'x'); }},
        {"a keyword with a NUL byte", [](PackageHeaderFields& h, auto&) { h.typeKeyword = std::string("BO\0OT", 5); }},
        {"a member name of 128 bytes", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name = std::string(128, 'x'); }},
        {"an empty member name", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name.clear(); }},
        {"a member name leaving its root", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name = "ZEPH-Q\\..\\..\\X"; }},
        {"an absolute member name", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name = "\\ZEPH-Q\\X"; }},
        {"a member name with a drive", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name = "C:X"; }},
        {"a member name naming a folder", [](auto&, std::vector<PackageMemberContent>& m) { m[0].name = "ZEPH-Q\\"; }},
    };
    TempDir dir;
    fs::path path = dir / "P.ADD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Known prior content shows that a refusal writes nothing over the file.
        WriteFile(path, "previous");
        PackageHeaderFields header = SampleHeader();
        std::vector<PackageMemberContent> members = kMembers;
        c.change(header, members);
        EXPECT_EQ(WritePackageFile(path, header, members), kPackageRefused);
        EXPECT_EQ(ReadFile(path), "previous");
    }
}

TEST(PackageWriter, ReportsAFileThatCannotBeWritten) {
    TempDir dir;
    EXPECT_EQ(WritePackageFile(dir / "missing/folder/P.ADD", SampleHeader(), kMembers), kPackageCannotWrite);
    // The writer does not create the missing parent folders.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace tw
