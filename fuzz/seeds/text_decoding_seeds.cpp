// Writes seed texts for fuzz_text_decoding into the folder given as the only argument: Shift_JIS
// texts as packages carry them, Windows-1252 texts with the bytes it leaves undefined, and cut-off
// or invalid Shift_JIS sequences.

#include <filesystem>
#include <string>

#include "SeedFolder.h"
#include "support/TempDir.h"

using tw::test::WriteFile;

int main(int argc, char** argv) {
    const std::filesystem::path folder = tw::fuzz::SeedFolder(argc, argv);

    WriteFile(folder / "sjis", "\x83\x51\x81\x5B\x83\x80 \x91\xCC\x8C\xB1\x94\xC5 \xB1\xB2\xB3 \x5C");
    WriteFile(folder / "cp1252", "Caf\xE9 \x80 \x81\x8D\x8F\x90\x9D \x9F\xFF");
    WriteFile(folder / "cut", "\x83");
    WriteFile(folder / "invalid", std::string("\x81\x7F\xA0\xFD\xFE\xFF\0\x82", 8));
    WriteFile(folder / "ascii", "Sample Dance\t\r\n");
    return 0;
}
