// The shipped samples and markers through the installation engine on the demo media: a sample
// written to the media changes it, and removing it again (its deletion marker queued for the
// slot, as the media model does) gives back the demo media byte for byte.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ShippedData.h"
#include "engine/CustomDataPackage.h"
#include "media/DemoMedia.h"
#include "media/MediaTypes.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::MarkerFile;
using test::ReadFile;
using test::SamplePackages;
using test::TempDir;

constexpr int kQueuedDeletion = 7;
constexpr int kAdded = 1;

// Every file below `root` with its content, by relative path.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path());
    }
    return files;
}

// The files of `now` that are missing, added or different from `before`, by name.
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& now) {
    std::vector<std::string> names;
    for (const auto& [name, content] : before) {
        auto found = now.find(name);
        if (found == now.end()) names.push_back("missing " + name);
        else if (found->second != content) names.push_back("changed " + name);
    }
    for (const auto& [name, content] : now) {
        if (!before.contains(name)) names.push_back("added " + name);
    }
    return names;
}

class ShippedDataInstall : public ::testing::Test {
protected:
    struct Install {
        fs::path package;
        int itemState;
    };

    // One write: the packages installed in order for `slotType`, the staged files copied onto the
    // media and the files the packages delete removed from it.
    void Write(const std::vector<Install>& installs, const std::string& slotType) {
        fs::path work = dir / ("work" + std::to_string(++writes));
        CustomDataPackage engine;
        engine.ReportTo(messages);
        engine.PrepareWorkFolders(work);
        engine.mediaRoot = media();
        for (const Install& install : installs) {
            ASSERT_EQ(engine.Extract(install.package, slotType, install.itemState, 0), 0) << install.package;
            ASSERT_EQ(engine.RunActions(), 0) << install.package;
        }
        ASSERT_EQ(engine.FinishArchives(), 0);
        const fs::path staged = engine.workFolders().fp;
        for (const auto& entry : fs::recursive_directory_iterator(staged)) {
            fs::path target = media() / fs::relative(entry.path(), staged);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
        for (const std::string& deleted : engine.MediaDeletions()) fs::remove(*ResolveBelow(media(), deleted));
    }

    fs::path media() const { return dir / "media"; }

    TempDir dir;
    int writes = 0;
    RecordingMessages messages;
};

TEST_F(ShippedDataInstall, RemovingAWrittenSampleGivesBackTheDemoMedia) {
    int checked = 0;
    for (const fs::path& sample : SamplePackages()) {
        CustomDataPackage header;
        ASSERT_EQ(header.ReadHeader(sample), 0);
        const int version = header.CustomVersion();
        const bool game = header.GameMode() != 0;
        const int typeNumber = TypeNumber(header.TypeKeyword());
        if (typeNumber == TypeNumber("SP")) continue;  // SP packages stay on the media
        for (int gameMode : game ? std::vector<int>{1, 2, 3} : std::vector<int>{0}) {
            SCOPED_TRACE(sample.string() + " in game mode " + std::to_string(gameMode));
            std::string slot = game ? "PLAYMODE" + std::to_string(gameMode) : header.TypeKeyword();
            fs::path marker = MarkerFile(version, game ? gameMode + 1 : typeNumber);
            fs::remove_all(media());
            ASSERT_EQ(WriteDemoMedia(media(), {2, static_cast<uint16_t>(version), 3}), 0);
            const auto stock = Files(media());

            // Assigned and written: the slot's marker first, then the package.
            Write({{marker, kAdded}, {sample, kAdded}}, slot);
            EXPECT_FALSE(Differences(stock, Files(media())).empty());
            // Removed and written: the marker queued for the slot.
            Write({{marker, kQueuedDeletion}}, slot);
            EXPECT_EQ(Differences(stock, Files(media())), std::vector<std::string>{});
            ++checked;
        }
    }
    EXPECT_GE(checked, 10);
    EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace tw
