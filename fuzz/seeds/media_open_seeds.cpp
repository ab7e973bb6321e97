// Writes seed media folders for fuzz_media_open into the folder given as the only argument, in the
// harness's input form (fuzz/MediaFolderInput.h): the demo media; the demo media with a committed
// write's journal, with an uncommitted write's copies, and with a journal that names its own
// folder; and a media whose CUS.CFG is a folder.

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/MediaFolderInput.h"
#include "media/DemoMedia.h"
#include "SeedFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

using tw::test::ReadFile;
using tw::test::WriteFile;

namespace {

// The parts for the files below `root`.
std::vector<std::string> PartsOf(const fs::path& root) {
    // There is one part per entry of kMediaPaths, in the same order, so a part's index is its
    // path's index; the with lambda below replaces parts by that index.
    std::vector<std::string> parts;
    for (std::string_view relative : tw::fuzz::kMediaPaths) {
        // Media paths use backslashes; they are turned into forward slashes so that they can be
        // joined to root.
        std::string generic(relative);
        for (char& c : generic)
            if (c == '\\') c = '/';
        const fs::path path = root / generic;
        // A folder becomes the folder marker alone, a regular file becomes the file marker
        // followed by its bytes, and anything else, a missing path included, becomes the nothing
        // marker.
        if (fs::is_directory(path))
            parts.emplace_back(1, tw::fuzz::kFolderPart);
        else if (fs::is_regular_file(path))
            parts.push_back(tw::fuzz::kFilePart + ReadFile(path));
        else
            parts.emplace_back(1, tw::fuzz::kNothingPart);
    }
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = tw::fuzz::SeedFolder(argc, argv);

    tw::test::TempDir media;
    // A nonzero result from WriteDemoMedia ends with exit code 1 before any seed is written.
    if (tw::WriteDemoMedia(media.path(), {}) != 0) return 1;
    const std::vector<std::string> demo = PartsOf(media.path());
    WriteFile(folder / "demo", tw::fuzz::JoinParts(demo));

    // Copies the demo parts and replaces the part of each listed path. A path that is not in
    // kMediaPaths changes nothing, and when a path is listed twice the later change wins.
    auto with = [&demo](std::initializer_list<std::pair<std::string_view, std::string>> changes) {
        std::vector<std::string> parts = demo;
        for (const auto& [path, part] : changes) {
            for (size_t i = 0; i < std::size(tw::fuzz::kMediaPaths); ++i)
                if (tw::fuzz::kMediaPaths[i] == path) parts[i] = part;
        }
        return tw::fuzz::JoinParts(parts);
    };
    // The file marker alone: f + text gives a file holding that text, and f by itself gives an
    // empty file.
    const std::string f(1, tw::fuzz::kFilePart);
    // A journal ending in END that names two copies and one delete, the two copy files, and an
    // empty lock file.
    WriteFile(folder / "committed",
              with({{"TWJOURNL\\JOURNAL", f + "TAILWRIGHT JOURNAL 1\n"
                                             "R\tC1\tZEPH-Q\\APP\\DATA\\P\\CUS.CFG\n"
                                             "R\tC2\tZEPH-Q\\MW\\DATA\\P\\NEW\\NEW.ODA\n"
                                             "D\tZEPH-Q\\APP\\DATA\\P\\RVAR\n"
                                             "END\n"},
                    {"TWJOURNL\\C1", f + "KAVOWARE\tNEW\tnull\tnull\tnull\tnull\r\nDANCE\tL\tO\tN\tM\t3\t1\t0\t0\r\n"},
                    {"TWJOURNL\\C2", f + "new archive"},
                    {"TWJOURNL\\LOCK", f}}));
    // Only C1 and an empty NIMA.IND change; the journal part stays as the demo media had it.
    WriteFile(folder / "uncommitted", with({{"TWJOURNL\\C1", f + "half a copy"}, {"NIMA.IND", f}}));
    // The journal's lines name paths inside TWJOURNL, the journal itself among them. EXTRA.TXT
    // changes a part only if it is one of kMediaPaths.
    WriteFile(folder / "own-folder", with({{"TWJOURNL\\JOURNAL", f + "TAILWRIGHT JOURNAL 1\n"
                                                                     "R\tC1\tTWJOURNL\\C2\n"
                                                                     "D\tTWJOURNL\\JOURNAL\n"
                                                                     "END\n"},
                                           {"TWJOURNL\\C1", f + "copy"},
                                           {"EXTRA.TXT", f + "extra"}}));
    // CUS.CFG becomes a folder and GVAR a file of five bytes.
    WriteFile(folder / "list-folder", with({{"ZEPH-Q\\APP\\DATA\\P\\CUS.CFG", std::string(1, tw::fuzz::kFolderPart)},
                                            {"ZEPH-Q\\APP\\DATA\\P\\GVAR", f + "short"}}));
    return 0;
}
