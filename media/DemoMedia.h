#pragma once
// A demo Flashpod: a complete media in the layout the program reads, with the robot software's
// files replaced by small stand-ins of our own, so that every operation can be tried without a
// real media. Its archives and variable files hold the stock state that the shipped deletion
// markers restore and that the sample packages change:
//   - archives: one or more members per slot type (sounds in AUDIO.ODA, motions in MOTION.ODA,
//     eye lights in LED.ODA, voices in DYNAUDIO.ODA and its directory-only HDDYNAUD.ODA), the
//     three game modes each under their own "gameN\" names;
//   - GVAR 20 alarm volume, 21 voice volume, 22 INHE, 30 SP level, 40 the customized slot types
//     as bits (1 << type number); RVAR 1, 5 and 9 the level of game modes 1, 2 and 3; FVAR 8 and 9
//     the voice navigation's FP settings;
//   - CUS.CFG lists the media's built-in feature demonstration in Game Mode 1.

#include <cstdint>
#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

struct DemoMediaOptions {
    uint16_t soulVersion = 2;
    uint16_t customVersion = 2;
    uint16_t regionCode = 3;
};

// Writes FLASHPOD.IND, ZEPH-Q\APP\VERSION (format number 112), CUSVER, CUS.CFG, GVAR, RVAR,
// FVAR and the five archives (DYNAUDIO.ODA plain, the four others gzip-compressed) below `root`,
// creating the folders and replacing files of the same names. 0, or -10 when a file cannot be
// written; `failedPath`, when given, then names it.
int WriteDemoMedia(const fs::path& root, const DemoMediaOptions& options, fs::path* failedPath = nullptr);

}  // namespace tw
