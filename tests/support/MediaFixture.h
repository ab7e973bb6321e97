#pragma once
// Media and program data folders for tests: the files a Flashpod must hold to open, the capacity
// files, and a real small file system to put them on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

namespace fs = std::filesystem;

// A VersionFile (VERSION, CUSVER) with `payload` bytes of payload and the given trailer words.
std::string VersionFileBytes(uint32_t payload, uint16_t word10, uint16_t word12, uint16_t word14, uint16_t region);

struct MediaContent {
    uint16_t soulVersion = 2;
    uint16_t formatNumber = 112;
    uint16_t customVersion = 2;
    uint16_t customVersionExtra = 0;
    uint16_t regionCode = 3;
    std::string customList = "KAVOWARE\tHEAD\tnull\tnull\tnull\tnull\r\n";
    std::optional<std::vector<int32_t>> gvar;  // 128 values, written scrambled
};

// Writes FLASHPOD.IND, ZEPH-Q\APP\VERSION, CUSVER, CUS.CFG (and GVAR when given) below `root`.
void WriteMedia(const fs::path& root, const MediaContent& content);

// Writes COMMON/DATA<version>.CFG below `programFolder`.
void WriteCapacityFile(const fs::path& programFolder, int version, int max, int fpMax, int dep);

// A size-limited tmpfs mounted on an empty folder for the life of the object (root only).
class TmpfsMount {
public:
    TmpfsMount(const fs::path& folder, const std::string& size = "32m");
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted.
    const std::string& reason() const { return reason_; }
    // Remounts read-only or read-write; false when that fails.
    bool Remount(bool readOnly);

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

// Skips the current test when `mount` is not mounted (for example when not run as root).
#define TW_REQUIRE_TMPFS(mount)                                                            \
    do {                                                                                   \
        if (!(mount).mounted()) GTEST_SKIP() << "needs a tmpfs (run as root): " << (mount).reason(); \
    } while (0)

}  // namespace tw::test
