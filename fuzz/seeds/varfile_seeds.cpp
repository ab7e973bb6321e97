// Writes seed inputs for fuzz_varfile into the folder given as the argument: well-formed plain
// and scrambled variable files of the three forms and change lists of the three tags.

#include <filesystem>
#include <string>

#include "SeedFolder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace tw::test;
    const fs::path folder = tw::fuzz::SeedFolder(argc, argv);

    WriteFile(folder / "fvar-plain", PlainVarImage("FVAR", VarValues(64, -3, 7), 0x5A));
    WriteFile(folder / "gvar-scrambled", ScrambledVarImage("GVAR", VarValues(128, 1000, -13)));
    WriteFile(folder / "rvar-scrambled", ScrambledVarImage("RVAR", VarValues(32, 0, 1), 0x01));
    WriteFile(folder / "fcfg", ChangeListImage("FCFG", {{1, 1, 7}, {63, 5, 0xFF}, {64, 6, 1}}));
    WriteFile(folder / "gcfg", ChangeListImage("GCFG", {{22, 1, 2}, {127, 6, -1}, {1, 9, 3}}));
    WriteFile(folder / "rcfg", ChangeListImage("RCFG", {{1, 5, 0x0F}, {1, 6, 0x30}, {31, 1, 1}}));
    WriteFile(folder / "rcfg-short", ChangeListImage("RCFG", {{1, 1, 1}}, 4));
    return 0;
}
