// A hostile media folder opened through the model, as the window and the command line open one:
// the input is split into the files at the media's paths (MediaFolderInput.h: FLASHPOD.IND,
// VERSION, CUSVER, CUS.CFG, GVAR, an interrupted write's journal and copies, ...), then
// CMediaModel::OpenMedia and OpenDrive run on it headless, with a recorder for the messages and
// doubles for the volume and the settings (tests/support/ModelHarness.h).
//
// Whatever the files say: each open succeeds or refuses with a message; an open media shows the
// versions of its version files and the list its CUS.CFG holds, and holds no journal any more;
// and nothing outside the media changes (a journal names only paths below the media).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "MediaFolderInput.h"
#include "media/CustomList.h"
#include "media/MediaJournal.h"
#include "media/MediaModel.h"
#include "media/VersionFile.h"
#include "platform/Paths.h"
#include "tests/support/ModelHarness.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

constexpr std::string_view kOutsideBytes = "beside the media";

// Capacity for the versions 1 to 3.
tw::CapacityTable Capacity() {
    tw::CapacityTable table;
    for (int version = 1; version <= 3; ++version) table.entries.push_back({{}, version, 40, 12});
    table.depUnits = 5;
    return table;
}

fs::path NativePath(const fs::path& root, std::string_view relative) {
    std::string generic(relative);
    for (char& c : generic)
        if (c == '\\') c = '/';
    return root / generic;
}

void WriteMediaFiles(const fs::path& root, std::string_view input) {
    const auto parts = tw::fuzz::SplitParts(input);
    for (size_t i = 0; i < parts.size() && i < std::size(tw::fuzz::kMediaPaths); ++i) {
        std::string_view part = parts[i];
        if (part.empty() || part.front() == tw::fuzz::kNothingPart) continue;
        const fs::path path = NativePath(root, tw::fuzz::kMediaPaths[i]);
        fs::create_directories(path.parent_path());
        if (part.front() == tw::fuzz::kFolderPart)
            fs::create_directory(path);
        else
            tw::fuzz::WriteBytes(path, part.substr(1));
    }
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// What an open said and left, checked against the files as they are after it.
void CheckOpen(const tw::test::ModelHarness& harness, int result, const fs::path& root) {
    Check(result == 0 || result == tw::kRefused, "an open succeeds or refuses");
    if (result != 0) {
        Check(!harness.messages.entries.empty(), "a refused open says why");
        return;
    }
    const tw::CMediaModel& model = harness.model;
    Check(model.mediaLoaded() && model.mediaPath() == root, "an open media is loaded");
    std::error_code error;
    Check(!fs::exists(fs::symlink_status(root / std::string(tw::kJournalFolder), error)),
          "an open media holds no journal");

    const auto cusver = tw::ReadVersionFile(*tw::ResolveBelow(root, tw::kCustomVersionPath));
    const auto version = tw::ReadVersionFile(*tw::ResolveBelow(root, tw::kVersionPath));
    Check(cusver && version, "an open media has its version files");
    Check(model.customVersion() == cusver->customVersion && model.regionCode() == cusver->regionCode &&
              model.soulVersion() == version->soulVersion && model.capacity().IsKnownVersion(model.soulVersion()),
          "the model shows the versions of the files");

    tw::MediaEntryList list;
    const fs::path listPath = *tw::ResolveBelow(root, tw::kCustomListPath);
    if (fs::is_regular_file(fs::symlink_status(listPath, error)))
        tw::ParseCustomList(tw::fuzz::ReadBytes(listPath), list, model.capacity().depUnits);
    Check(model.savedList().entries == list.entries, "the model holds the list of the media's CUS.CFG");
    // The working list is the same, each entry knowing its place in it.
    for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i].displayIndex = static_cast<int32_t>(i);
    Check(model.workingList().entries == list.entries, "nothing is changed yet");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& scratch = tw::fuzz::HarnessScratch("fuzz-media");
    tw::fuzz::EmptyFolder(scratch);
    // The media lies beside a file of its own parent, so that a path that leads out of it shows.
    const fs::path level = scratch / "level";
    const fs::path root = level / "media";
    fs::create_directories(root);
    tw::fuzz::WriteBytes(level / "OUTSIDE", kOutsideBytes);
    WriteMediaFiles(root, tw::fuzz::AsText(data, size));

    tw::test::ModelHarness harness;
    harness.model.Configure(3, 3, Capacity());
    CheckOpen(harness, harness.model.OpenMedia(root), root);
    harness.messages.entries.clear();
    CheckOpen(harness, harness.model.OpenDrive(root), root);

    Check(Names(scratch) == std::set<std::string>{"level"}, "nothing appears beside the media's folder");
    Check(Names(level) == std::set<std::string>{"OUTSIDE", "media"}, "nothing appears beside the media");
    Check(tw::fuzz::ReadBytes(level / "OUTSIDE") == kOutsideBytes, "nothing beside the media changes");
    tw::fuzz::EmptyFolder(scratch);
    return 0;
}
