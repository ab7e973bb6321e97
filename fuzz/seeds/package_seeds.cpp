// Writes seed packages for fuzz_package into the folder given as the only argument.

#include <cstdio>
#include <filesystem>
#include <string>

#include "SeedFolder.h"
#include "support/PackageBuilder.h"

using tw::test::PackageBuilder;
using tw::test::PackageMemberSpec;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    // Sets only the type keyword and has no member.
    PackageBuilder().TypeKeyword("BOOT").WriteTo(folder / "empty.ADD");
    // Members use backslash paths except the type-8 member, which uses forward slashes and has
    // empty content.
    PackageBuilder()
        .RegionWord(3)
        .TypeKeyword("DANCE")
        .TypeLabels("\x83\x5F\x83\x93\x83\x58", "Dance")
        .Names("\x83\x65\x83\x58\x83\x67", "Test dance")
        .CustomUnits(2)
        .FpUnits(1)
        .Member(1, "ZEPH-Q\\APP\\DATA\\DANCE\\D1.DAT", "dance data")
        .Member(2, "ZEPH-Q\\MW\\DATA\\P\\MOTION.ODA", "ODAR motion")
        .Member(8, "ZEPH-Q/APP/OLD.DAT", "")
        .WriteTo(folder / "dance.ADD");
    // The rvar skip flag is set, and a type-1 member follows the type-15 member.
    PackageBuilder()
        .TypeKeyword("PLAYMODE1")
        .RvarSkipFlag(1)
        .Member(9, "ZEPH-Q\\APP\\STTFF1.DAT", "s")
        .Member(15, "ZEPH-Q\\APP\\DATA\\RVAR", "rvar changes")
        .Member(1, "ZEPH-Q\\APP\\AFTER.DAT", "after")
        .WriteTo(folder / "marker.ADD");
    // Two paths that differ only in letter case, and a third path that uses the first one as a
    // folder.
    PackageBuilder()
        .TypeKeyword("GSOUND")
        .Member(1, "A\\B.DAT", "first")
        .Member(1, "a\\b.dat", "second")
        .Member(1, "A\\B.DAT\\C.DAT", "needs a folder")
        .WriteTo(folder / "collide.ADD");
    // A plain member followed by one whose path goes two folders up.
    PackageBuilder().Member(1, "OK.DAT", "ok").Member(1, "..\\..\\x", "evil").WriteTo(folder / "escape.ADD");
    // Built from a full PackageMemberSpec with a fourth field of 0xFFFFFFF0 against four bytes of
    // content.
    PackageBuilder()
        .Member(PackageMemberSpec{1, "A.DAT", "aaaa", 0xFFFFFFF0u})
        .WriteTo(folder / "oversize.ADD");
    // Holds one member while MemberCount sets 1000.
    PackageBuilder().Member(1, "A.DAT", "a").MemberCount(1000).WriteTo(folder / "overcount.ADD");
    return 0;
}
