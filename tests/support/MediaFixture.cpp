/*
 * Writes the files a media root must hold to open: an indicator file, VERSION and CUSVER version
 * files, the custom list, and an optional scrambled GVAR image. It also writes a program's
 * tab-separated capacity file with CRLF line ends.
 */
#include "support/MediaFixture.h"

#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw::test {
namespace {
void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
}  // namespace

std::string VersionFileBytes(uint32_t payload, uint16_t word10, uint16_t word12, uint16_t word14, uint16_t region) {
    std::string bytes = "VERSFILE" + std::string(8, '\0');
    // The payload length goes little-endian into bytes 12 to 15 of the 16-byte header.
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<char>(payload >> (8 * i));
    bytes += std::string(payload, 'p');
    std::string first(16, '\0'), second(12, '\0');
    Put16(first, 10, word10);
    Put16(first, 12, word12);
    Put16(first, 14, word14);
    Put16(second, 8, region);
    // Example: with a payload of 32, the file is 16 + 32 + 16 + 12 = 76 bytes, and the trailer
    // words sit at 58, 60 and 62, with the region at 80.
    return bytes + first + second;
}

void WriteMedia(const fs::path& root, const MediaContent& content) {
    WriteFile(root / "FLASHPOD.IND", "FLASHPOD");
    WriteFile(root / "ZEPH-Q/APP/VERSION", VersionFileBytes(32, content.formatNumber, content.soulVersion, 0, 0));
    WriteFile(root / "ZEPH-Q/APP/DATA/P/CUSVER",
              VersionFileBytes(16, 0, content.customVersion, content.customVersionExtra, content.regionCode));
    WriteFile(root / "ZEPH-Q/APP/DATA/P/CUS.CFG", content.customList);
    // GVAR is written only when the test supplies values.
    if (content.gvar) WriteFile(root / "ZEPH-Q/APP/DATA/P/GVAR", ScrambledVarImage("GVAR", *content.gvar));
}

void WriteCapacityFile(const fs::path& programFolder, int version, int max, int fpMax, int dep) {
    WriteFile(programFolder / "COMMON" / ("DATA" + std::to_string(version) + ".CFG"),
              "MAX\t" + std::to_string(max) + "\r\nFPMAX\t" + std::to_string(fpMax) + "\r\nDEP\t" +
                  std::to_string(dep) + "\r\n");
}

}  // namespace tw::test
