/*
 * Writes a complete demo media below a root: the FLASHPOD.IND file, two version files, a one-entry
 * CUS.CFG, three variable files and the stock archives. DemoWriter carries a single ok flag across
 * every write. After the first failure each later write is skipped and only the first failing path
 * is reported. WriteDemoMedia calls the writers in a fixed order and turns the flag into 0 or
 * kCannotWrite.
 */
#include "media/DemoMedia.h"

#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/FileTree.h"
#include "engine/GzipFile.h"
#include "engine/LittleEndian.h"
#include "engine/OdaArchive.h"
#include "engine/VarFile.h"
#include "engine/VarMerge.h"
#include "media/CustomList.h"
#include "media/VersionFile.h"
#include "platform/Paths.h"

namespace tw {
namespace {

// PrepareDemoFlashpod returns the same value when it has no root.
constexpr int kCannotWrite = -10;
constexpr uint16_t kFormatNumber = 112;
// Both folders are backslash-separated paths relative to the media root, as Target takes them.
constexpr std::string_view kVariableFolder = "ZEPH-Q\\APP\\DATA\\P\\";
constexpr std::string_view kArchiveFolder = "ZEPH-Q\\MW\\DATA\\P\\";

// One archive member: its name inside the archive, its info word and its bytes.
struct StockMember {
    std::string_view name;
    uint32_t info;
    std::string_view data;
};

// The stock members of each archive. The deletion markers in data/markers carry the same names,
// info words and bytes; the three game modes share one set of bytes, because one marker restores
// whichever game mode it is applied to.
constexpr StockMember kAudio[] = {
    {"boot\\chime.snd", 0x10001, "stock sound: boot chime\n"},
    {"dance\\music.snd", 0x10002, "stock sound: dance music\n"},
    {"vnavi\\guide.snd", 0x10003, "stock sound: navigation guide\n"},
    {"tsignal\\signal.snd", 0x10004, "stock sound: time signal\n"},
    {"alarm\\alarm.snd", 0x10005, "stock sound: alarm\n"},
    {"gsound\\hello.snd", 0x10006, "stock sound: greeting\n"},
    {"gsound2\\hello2.snd", 0x10007, "stock sound: second greeting\n"},
    {"eyesong\\song.snd", 0x10008, "stock sound: eye song\n"},
    {"rfw\\reply.snd", 0x10009, "stock sound: reply\n"},
    {"taking\\shutter.snd", 0x1000A, "stock sound: shutter\n"},
    {"gerror\\error.snd", 0x1000B, "stock sound: error\n"},
    {"gfind\\found.snd", 0x1000C, "stock sound: found\n"},
    {"gtime\\clock.snd", 0x1000D, "stock sound: clock\n"},
    {"game1\\start.snd", 0x1000E, "stock sound: game start\n"},
    {"game2\\start.snd", 0x1000E, "stock sound: game start\n"},
    {"game3\\start.snd", 0x1000E, "stock sound: game start\n"},
    {"sp\\system.snd", 0x1000F, "stock sound: system\n"},
};

constexpr StockMember kMotion[] = {
    {"boot\\wake.mtn", 0x20001, "stock motion: wake up\n"},
    {"dance\\steps.mtn", 0x20002, "stock motion: dance steps\n"},
    {"eyesong\\sway.mtn", 0x20003, "stock motion: sway\n"},
    {"taking\\pose.mtn", 0x20004, "stock motion: pose\n"},
    {"gmotion\\wave.mtn", 0x20005, "stock motion: wave\n"},
    {"sbc\\sit.mtn", 0x20006, "stock motion: sit\n"},
    {"game1\\play.mtn", 0x20007, "stock motion: game play\n"},
    {"game2\\play.mtn", 0x20007, "stock motion: game play\n"},
    {"game3\\play.mtn", 0x20007, "stock motion: game play\n"},
};

constexpr StockMember kLed[] = {
    {"boot\\eyes.led", 0x30001, "stock light: boot eyes\n"},
    {"alarm\\flash.led", 0x30002, "stock light: alarm flash\n"},
    {"eyesmes\\message.led", 0x30003, "stock light: eye message\n"},
    {"eyessig\\signal.led", 0x30004, "stock light: eye signal\n"},
    {"eyesong\\eyes.led", 0x30005, "stock light: eye song\n"},
    {"game1\\eyes.led", 0x30006, "stock light: game eyes\n"},
    {"game2\\eyes.led", 0x30006, "stock light: game eyes\n"},
    {"game3\\eyes.led", 0x30006, "stock light: game eyes\n"},
};

constexpr StockMember kDynamicAudio[] = {
    {"vnavi\\words.dyn", 0x40001, "stock voice: navigation words\n"},
    {"inhe\\owner.dyn", 0x40002, "stock voice: owner name\n"},
    {"sp\\phrases.dyn", 0x40003, "stock voice: system phrases\n"},
};

// A variable index and the value stored there; every variable not listed keeps the zero of a fresh
// load.
struct StockValue {
    int index;
    int32_t value;
};

constexpr StockValue kGvar[] = {{0, 2}, {20, 5}, {21, 4}};
constexpr StockValue kRvar[] = {{0, 1}};
constexpr StockValue kFvar[] = {{0, 1}};

// The built-in feature demonstration: "ゲーム" and "体験版" in Shift_JIS.
MediaEntryList StockCustomList() {
    MediaEntry demonstration;
    demonstration.typeName = "PLAYMODE1";
    demonstration.typeLabelLang2 = "\x83\x51\x81\x5B\x83\x80";
    demonstration.typeLabelOther = "Game";
    demonstration.nameLang2 = "\x91\xCC\x8C\xB1\x94\xC5";
    demonstration.nameOther = "Feature demonstration";
    demonstration.customUnits = 20;
    // "DEMO" becomes the header line's second field. Units of 20 with this type name and English
    // name are what ParseCustomList replaces by depUnits on reading.
    return MediaEntryList{{demonstration}, "DEMO"};
}

// A VersionFile: an 8-byte head, a word not read, the payload length, the payload, and the two
// trailers with the given words.
std::string VersionFileBytes(std::string_view head, std::string_view payload, uint16_t firstAt10,
                             uint16_t firstAt12, uint16_t firstAt14, uint16_t secondAt8) {
    // The 16-byte head holds the head text from offset 0, zeros up to 12, and the little-endian
    // payload length at 12. Then come the payload and 28 trailer bytes. For the 19-byte "CUSTOM
    // demo media\r\n" the file is 16 + 19 + 28 = 63 bytes.
    std::string bytes(16, '\0');
    bytes.replace(0, head.size(), head);
    WriteLe32(reinterpret_cast<unsigned char*>(bytes.data() + 12), static_cast<uint32_t>(payload.size()));
    bytes += payload;
    std::string trailers(28, '\0');
    auto* words = reinterpret_cast<unsigned char*>(trailers.data());
    // The first trailer takes the first 16 bytes of the block and the second the last 12, so the
    // second trailer's word at 8 sits at 24.
    WriteLe16(words + 10, firstAt10);
    WriteLe16(words + 12, firstAt12);
    WriteLe16(words + 14, firstAt14);
    WriteLe16(words + 16 + 8, secondAt8);
    return bytes + trailers;
}

class DemoWriter {
public:
    // failedPath may be null; the writer does not own it.
    DemoWriter(const fs::path& root, fs::path* failedPath) : root_(root), failedPath_(failedPath) {}

    bool ok() const { return ok_; }

    // The file `relative` below the root, its folders made; nothing after a failure.
    std::optional<fs::path> Target(std::string_view relative) {
        if (!ok_) return std::nullopt;
        std::optional<fs::path> path;
        // Folders that cannot be made and a name that ResolveBelow refuses both record the plain
        // joined path as the failure.
        if (MakeFoldersBelow(root_, relative) == 0) path = ResolveBelow(root_, relative);
        if (!path) Fail(root_ / PathFromBytes(relative));
        return path;
    }

    void WriteBytes(std::string_view relative, std::string_view bytes) {
        auto path = Target(relative);
        if (!path) return;
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        // Checking fail() after close catches open, write and flush errors alike: a stream that
        // never opened fails its write and close too.
        if (file.fail()) Fail(*path);
    }

    template <std::size_t N>
    void WriteVariables(const VarFileForm& form, const StockValue (&stock)[N]) {
        auto path = Target(std::string(kVariableFolder) + std::string(form.name));
        if (!path) return;
        // Loading the file that is not there yet gives all-zero variables and tells Save where
        // to write.
        std::error_code ignored;
        // The removal error is ignored because the file is usually not there.
        fs::remove(*path, ignored);
        VarFile file(form.count);
        if (form.scrambled) {
            file.LoadScrambled(*path);
        } else {
            file.LoadPlain(*path);
        }
        // Only the listed indices change; for example kGvar sets variable 0 to 2, 20 to 5 and 21
        // to 4.
        for (const StockValue& value : stock) file.SetValue(value.index, value.value);
        if (file.Save(form.tag, form.scrambled) != 0) Fail(*path);
    }

    // Writes `archive`, or its directory-only form, as `name` in the archive folder,
    // gzip-compressed or plain.
    void WriteArchive(const OdaArchive& archive, std::string_view name, bool compressed, bool directoryOnly = false) {
        auto path = Target(std::string(kArchiveFolder) + std::string(name));
        if (!path) return;
        int result = directoryOnly ? archive.WriteDirectoryOnly(*path) : archive.Write(*path);
        // Only an archive that was written and wants compression goes past here.
        if (result != 0 || !compressed) {
            if (result != 0) Fail(*path);
            return;
        }
        GzipFile gzip;
        fs::path gzPath;
        std::error_code error;
        // On success the compressed copy in gzPath is renamed over the plain archive, so the name
        // stays, e.g., AUDIO.ODA. An empty gzPath or a failed rename counts as a failure.
        if (gzip.Compress(*path, gzPath)) fs::rename(gzPath, *path, error);
        if (gzPath.empty() || error) Fail(*path);
    }

private:
    void Fail(const fs::path& path) {
        // Only the first failure's path is kept, because ok_ is already false at any later call.
        if (ok_ && failedPath_) *failedPath_ = path;
        ok_ = false;
    }

    fs::path root_;
    fs::path* failedPath_;
    bool ok_ = true;
};

template <std::size_t N>
OdaArchive StockArchive(const StockMember (&members)[N]) {
    OdaArchive archive;
    for (const StockMember& member : members) {
        // The member's bytes are exactly the view's characters, with no terminating zero.
        auto bytes = std::as_bytes(std::span(member.data));
        // Members go into the archive in table order, including the game members that share bytes.
        archive.AppendMember(member.name, member.info,
                             {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    }
    return archive;
}

}  // namespace

int WriteDemoMedia(const fs::path& root, const DemoMediaOptions& options, fs::path* failedPath) {
    std::error_code error;
    // The error is not checked here; a root that cannot be reached makes the first Target fail.
    fs::create_directories(root, error);
    DemoWriter writer(root, failedPath);

    // FLASHPOD.IND is written first; PrepareDemoFlashpod takes its presence as an existing demo.
    writer.WriteBytes("FLASHPOD.IND", "KAVO SOUL Flashpod (demo media)\r\n");
    // The format number and the SOUL version fill the first trailer's words at 10 and 12; the
    // second trailer's word stays 0.
    writer.WriteBytes(kVersionPath, VersionFileBytes("ZEPHVERS", "KAVO SOUL demo media\r\n", kFormatNumber,
                                                     options.soulVersion, 0, 0));
    // Here the CUSTOM version fills the first trailer's word at 12 and the region code fills the
    // second trailer's word at 8.
    writer.WriteBytes(kCustomVersionPath, VersionFileBytes("ZEPHCUSV", "CUSTOM demo media\r\n", 0,
                                                           options.customVersion, 0, options.regionCode));
    writer.WriteBytes(kCustomListPath, FormatCustomList(StockCustomList()));

    writer.WriteVariables(kGvarForm, kGvar);
    writer.WriteVariables(kRvarForm, kRvar);
    writer.WriteVariables(kFvarForm, kFvar);

    writer.WriteArchive(StockArchive(kAudio), "AUDIO.ODA", true);
    writer.WriteArchive(StockArchive(kMotion), "MOTION.ODA", true);
    writer.WriteArchive(StockArchive(kLed), "LED.ODA", true);
    OdaArchive dynamicAudio = StockArchive(kDynamicAudio);
    // One archive serves both files: DYNAUDIO.ODA complete and uncompressed, HDDYNAUD.ODA as its
    // directory only and gzip-compressed.
    writer.WriteArchive(dynamicAudio, "DYNAUDIO.ODA", false);
    writer.WriteArchive(dynamicAudio, "HDDYNAUD.ODA", true, true);
    // Every write above ran or was skipped through the same flag, so this one check covers them
    // all.
    return writer.ok() ? 0 : kCannotWrite;
}

}  // namespace tw
