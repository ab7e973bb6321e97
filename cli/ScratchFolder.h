#pragma once
// A private folder of its own in the temporary folder, removed with its contents when the object
// goes: room for the files a command makes on the way (an archive being built, a copy to inflate).

#include <filesystem>

namespace tw::cli {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tw::cli
