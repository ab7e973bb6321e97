/*
 * Tests that CustomDataPackage reads every header field from a file made by PackageBuilder, and
 * what ReadHeader returns and leaves in the header when a read fails. FullHeader puts limit values
 * in the numeric fields: negative signed values, 0x7FFF and 0xFFFF. ReadsEveryField reads them
 * back through each accessor. ReadResults first loads a known header and then reads another file,
 * so each case shows whether a failed read left the header alone, overwrote part of it or cleared
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/CustomDataPackage.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::PackageBuilder;
using test::TempDir;
using test::WriteFile;

// Shift_JIS for a Japanese label and name, Windows-1252 for the others: kept byte for byte.
const std::string kLabelJp = "\x83\x51\x81\x5B\x83\x80";
const std::string kNameOther = "Caf\xE9 Dance";

// Uses negative values for CustomVersion and CustomUnits and top-of-range values for
// CustomVersion2 and SpLevel, so a field read at the wrong width or signedness gives a mismatch in
// ReadsEveryField.
PackageBuilder FullHeader() {
    PackageBuilder builder;
    builder.RegionWord(3)
        .CustomVersion(-2)
        .CustomVersion2(0x7FFF)
        .TypeKeyword("PLAYMODE2")
        .TypeLabels(kLabelJp, "Game")
        .Names("\x96\xBC\x91\x4F", kNameOther)
        .SpLevel(0xFFFF)
        .CustomUnits(-5)
        .FpUnits(300)
        .RvarSkipFlag(1)
        .Member(1, "ZEPH-Q\\A.DAT", "abc");
    return builder;
}

// Lets a case hand ReadHeader any raw bytes, such as a cut or altered header, written to p.ADD.
fs::path FileWith(const TempDir& dir, const std::string& content) {
    WriteFile(dir / "p.ADD", content);
    return dir / "p.ADD";
}

// Before any read, accessors are expected to give an empty keyword and zero codes.
TEST(CustomDataPackageHeader, NewObjectIsAllZero) {
    CustomDataPackage package;
    for (unsigned char byte : package.header()) ASSERT_EQ(byte, 0);
    EXPECT_EQ(package.TypeKeyword(), "");
    EXPECT_EQ(package.TypeCode(), 0);
    EXPECT_EQ(package.GameMode(), 0);
    EXPECT_TRUE(package.directory().empty());
    EXPECT_TRUE(package.members().empty());
}

TEST(CustomDataPackageHeader, ReadsEveryField) {
    TempDir dir;
    FullHeader().WriteTo(dir / "p.ADD");
    CustomDataPackage package;
    ASSERT_EQ(package.ReadHeader(dir / "p.ADD"), 0);
    EXPECT_EQ(package.RegionWord(), 3);
    EXPECT_EQ(package.CustomVersion(), -2);
    EXPECT_EQ(package.CustomVersion2(), 0x7FFF);
    EXPECT_EQ(package.MemberCount(), 1);
    EXPECT_EQ(package.TypeKeyword(), "PLAYMODE2");
    // The keyword PLAYMODE2 is expected to give type code 1 and game mode 2; the new object in
    // NewObjectIsAllZero gives 0 for both.
    EXPECT_EQ(package.TypeCode(), 1);
    EXPECT_EQ(package.GameMode(), 2);
    EXPECT_EQ(package.TypeLabel(2), kLabelJp);
    EXPECT_EQ(package.TypeLabel(3), "Game");
    // Index 0 is expected to give the same label as index 3.
    EXPECT_EQ(package.TypeLabel(0), "Game");
    EXPECT_EQ(package.PackageName(2), "\x96\xBC\x91\x4F");
    EXPECT_EQ(package.PackageName(3), kNameOther);
    EXPECT_EQ(package.SpLevel(), 0xFFFF);
    EXPECT_EQ(package.CustomUnits(), -5);
    EXPECT_EQ(package.FpUnits(), 300);
    EXPECT_EQ(package.RvarSkipFlag(), 1);
    // Reading a header extracts nothing.
    EXPECT_TRUE(package.directory().empty());
    EXPECT_TRUE(package.members().empty());
}

// A 128-character keyword or label with no terminator fills its field. The reader must stop at the
// field's end, so label 2 does not run into label 3. A keyword that names no known type gives type
// code 0.
TEST(CustomDataPackageHeader, UnterminatedTextStopsAtItsField) {
    TempDir dir;
    std::string full(128, 'K');
    PackageBuilder().TypeKeyword(full).TypeLabels(std::string(128, 'L'), "other").WriteTo(dir / "p.ADD");
    CustomDataPackage package;
    ASSERT_EQ(package.ReadHeader(dir / "p.ADD"), 0);
    EXPECT_EQ(package.TypeKeyword(), full);
    EXPECT_EQ(package.TypeLabel(2), std::string(128, 'L'));
    EXPECT_EQ(package.TypeLabel(3), "other");
    EXPECT_EQ(package.TypeCode(), 0);
}

TEST(CustomDataPackageHeader, ReadResults) {
    const std::string good = FullHeader().Bytes();
    struct Case {
        const char* what;
        std::function<fs::path(const TempDir&)> make;
        int result;
        std::uint16_t regionAfter;  // what the header holds afterwards (it held region 2 before)
        int customUnitsAfter;
    };
    // Columns: return value, then region and custom units after the read. A cut at 712 bytes still
    // succeeds, so the whole header lies in those bytes. Open failures (-10) keep 2 and 7. A bad
    // or lower-case magic gives -13 but keeps the bytes already read. A 100-byte file keeps region
    // 3 but zeroes custom units. An empty file zeroes both.
    const Case cases[] = {
        {"whole package", [&](const TempDir& d) { return FileWith(d, good); }, 0, 3, -5},
        {"header only", [&](const TempDir& d) { return FileWith(d, good.substr(0, 712)); }, 0, 3, -5},
        {"empty path", [](const TempDir&) { return fs::path(); }, -10, 2, 7},
        {"missing file", [](const TempDir& d) { return d / "none.ADD"; }, -10, 2, 7},
        {"folder", [](const TempDir& d) { fs::create_directory(d / "f.ADD"); return d / "f.ADD"; }, -10, 2, 7},
        {"wrong magic keeps the bytes read", [&](const TempDir& d) { return FileWith(d, "CDAX" + good.substr(4)); },
         -13, 3, -5},
        {"magic in lower case", [&](const TempDir& d) { return FileWith(d, "cdat" + good.substr(4)); }, -13, 3, -5},
        {"shorter than a header: the rest is zero", [&](const TempDir& d) { return FileWith(d, good.substr(0, 100)); },
         -13, 3, 0},
        {"empty file", [](const TempDir& d) { return FileWith(d, ""); }, -13, 0, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Region 2 and custom units 7 differ from every value in the cases, so the after columns
        // show whether the second read touched the header.
        PackageBuilder().RegionWord(2).CustomUnits(7).WriteTo(dir / "before.ADD");
        CustomDataPackage package;
        ASSERT_EQ(package.ReadHeader(dir / "before.ADD"), 0);
        EXPECT_EQ(package.ReadHeader(c.make(dir)), c.result) << c.what;
        EXPECT_EQ(package.RegionWord(), c.regionAfter) << c.what;
        EXPECT_EQ(package.CustomUnits(), c.customUnitsAfter) << c.what;
    }
}

}  // namespace
}  // namespace tw
