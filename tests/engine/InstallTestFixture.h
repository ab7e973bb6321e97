#pragma once
// A media (dir/media, with the files a Flashpod must hold), an engine working in dir/work, and
// packages written to dir/packages, for the installation tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/CustomDataPackage.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "support/ArchiveBuilder.h"
#include "support/InstallFixture.h"
#include "support/MediaFixture.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/VarFileBuilder.h"

namespace tw::test {

inline constexpr const char* kAudioMember = "ZEPH-Q\\MW\\DATA\\P\\AUDIO.ODA";
inline constexpr const char* kMotionMember = "ZEPH-Q\\MW\\DATA\\P\\MOTION.ODA";
inline constexpr const char* kLedMember = "ZEPH-Q\\MW\\DATA\\P\\LED.ODA";
inline constexpr const char* kDynaudioMember = "ZEPH-Q\\MW\\DATA\\P\\DYNAUDIO.ODA";
inline constexpr const char* kHddynaudMember = "ZEPH-Q\\MW\\DATA\\P\\HDDYNAUD.ODA";
inline constexpr const char* kFvarMember = "ZEPH-Q\\APP\\DATA\\P\\FVAR";
inline constexpr const char* kGvarMember = "ZEPH-Q\\APP\\DATA\\P\\GVAR";
inline constexpr const char* kRvarMember = "ZEPH-Q\\APP\\DATA\\P\\RVAR";

class InstallTest : public ::testing::Test {
protected:
    InstallTest() {
        WriteMedia(media(), MediaContent{});
        engine.PrepareWorkFolders(work());
        engine.mediaRoot = media();
    }

    fs::path media() const { return dir / "media"; }
    fs::path work() const { return dir / "work"; }
    fs::path staging() const { return work() / "FP"; }
    fs::path StagedArchive(std::string_view name) const { return ArchivePathBelow(staging(), name); }
    fs::path StagedVar(std::string_view name) const { return VarPathBelow(staging(), name); }

    void MediaArchive(std::string_view name, const std::vector<ArchiveMember>& members, bool gzip = true) {
        WriteArchiveBelow(media(), name, members, gzip);
    }

    fs::path WritePackage(const PackageBuilder& package) {
        std::string name = "P";
        name += std::to_string(++packages);
        name += ".ADD";
        fs::path path = dir / "packages" / name;
        package.WriteTo(path);
        return path;
    }

    // Extract and RunActions, as the write does for one package; the result of RunActions, or of
    // Extract when that fails.
    int Install(const PackageBuilder& package, std::string_view slotType = "", int itemState = 1,
                int rvarSkipFlag = 0) {
        int extracted = engine.Extract(WritePackage(package), slotType, itemState, rvarSkipFlag);
        if (extracted != 0) return extracted;
        return engine.RunActions();
    }

    // An engine for one more case of a table: the work folder removed, the messages cleared, the
    // engine prepared on the media and reporting to `messages`.
    CustomDataPackage FreshEngine() {
        fs::remove_all(work());
        messages.entries.clear();
        CustomDataPackage fresh;
        fresh.ReportTo(messages);
        fresh.PrepareWorkFolders(work());
        fresh.mediaRoot = media();
        return fresh;
    }

    TempDir dir;
    RecordingMessages messages;
    // Every report of the engine, in order.
    std::vector<ProgressSnapshot> reports;
    Progress progress{[this](const ProgressSnapshot& state) { reports.push_back(state); }};
    CustomDataPackage engine = ReportingEngine();
    int packages = 0;

private:
    CustomDataPackage ReportingEngine() {
        CustomDataPackage reporting;
        reporting.ReportTo(messages, &progress);
        return reporting;
    }
};

}  // namespace tw::test
