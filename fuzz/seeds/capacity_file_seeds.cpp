// Writes seed capacity files for fuzz_capacity_file into the folder given as the only argument:
// one as the tests write them, and one with comments, repeated and odd keys.

#include <filesystem>

#include "SeedFolder.h"
#include "support/MediaFixture.h"
#include "support/TempDir.h"

using tw::test::ReadFile;
using tw::test::WriteFile;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    tw::test::TempDir program;
    tw::test::WriteCapacityFile(program.path(), 2, 40, 12, 5);
    WriteFile(folder / "tests.CFG", ReadFile(program / "COMMON/DATA2.CFG"));
    WriteFile(folder / "odd.CFG",
              "/ Capacity: Custom Units and FP Units.\r\n"
              "MAX\t30\r\n"
              "\t\tFPMAX\t\t 9 units\n"
              "DEP\t-4\n"
              "MAX\t99999999999\n"
              "OTHER\t1\n"
              "MAX\n"
              "FPMAX\t+7");
    return 0;
}
