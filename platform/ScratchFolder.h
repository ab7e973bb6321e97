#pragma once
// A private folder of its own in the temporary folder, removed with everything in it when the
// object goes: room for the files a command, a test or a fuzz run makes on the way (an archive
// being built, a copy to inflate, a test's media).

#include <filesystem>
#include <string_view>

namespace tw {

class ScratchFolder {
public:
    // A new folder with a unique name that starts with `prefix`, made as CreateUniqueWorkFolder
    // makes one: private to the user, never a name that existed already.
    explicit ScratchFolder(std::string_view prefix);
    // The same, below `parent` instead of the temporary folder (a memory file system, say).
    ScratchFolder(std::string_view prefix, const std::filesystem::path& parent);
    // Removes the folder and everything below it, read-only files and folders too. Links below it
    // are removed, never followed.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing separator; empty when none could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tw
