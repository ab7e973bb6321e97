#pragma once
// The program data folder the build made beside the test programs (<build>/bin): where its parts
// lie, for the tests of the shipped data.

#include <filesystem>
#include <vector>

namespace tw::test {

namespace fs = std::filesystem;

// The program folder: the folder of the running test program, which holds COMMON.
fs::path ProgramFolder();
// The marker file of `typeNumber` for CUSTOM version `version`; empty for a type without one.
fs::path MarkerFile(int version, int typeNumber);
// Every sample package: the *.ADD files of the program folder's subfolders, in name order.
std::vector<fs::path> SamplePackages();

}  // namespace tw::test
