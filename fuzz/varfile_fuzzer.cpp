// Feeds one input to the variable-file code as a plain file, as a scrambled file and as a change
// list of each of the three forms: load, apply, save into a scratch folder, and load the saved file
// again, which must give back the same variables.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/VarFile.h"
#include "engine/VarMerge.h"
#include "platform/Messages.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder of this process, removed at exit. It is never destroyed itself, so that the
// exit handler can still name it.
const fs::path& Scratch() {
    static const fs::path* folder = [] {
        // A memory file system where there is one: every run writes and reads a dozen small files.
        std::error_code error;
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* path = new fs::path(base / ("tw-fuzz-varfile-" + std::to_string(getpid())));
        fs::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Scratch(), ignored);
        });
        return path;
    }();
    return *folder;
}

void WriteInput(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The saved file must load again to the same variables.
void CheckReload(const tw::VarFile& saved, const tw::VarFileForm& form) {
    tw::VarFile again(form.count);
    int result = form.scrambled ? again.LoadScrambled(saved.path()) : again.LoadPlain(saved.path());
    if (result != 0) __builtin_trap();
    for (int i = 0; i < form.count; ++i) {
        if (again.value(i) != saved.value(i)) __builtin_trap();
    }
    if (again.trailingByte() != saved.trailingByte()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {

    const fs::path input = Scratch() / "input";
    WriteInput(input, data, size);
    const int gameMode = static_cast<int>(size % 4);

    for (const tw::VarFileForm* form : {&tw::kFvarForm, &tw::kGvarForm, &tw::kRvarForm}) {
        for (bool scrambled : {false, true}) {
            const fs::path working = Scratch() / std::string(form->name);
            WriteInput(working, data, size);
            tw::VarFile file(form->count);
            if (scrambled) {
                file.LoadScrambled(working);
            } else {
                file.LoadPlain(working);
            }
            file.LoadChanges(input);
            file.ApplyChanges(gameMode);
            if (file.Save(form->tag, form->scrambled) != 0) __builtin_trap();
            CheckReload(file, *form);
        }
        // The whole merge, with the input as the change list of a working file that is missing.
        const fs::path fresh = Scratch() / "fresh";
        fs::remove(fresh);
        // A change list the merge cannot read is refused; any other failure is a fault.
        std::error_code error;
        const int merged = tw::MergeVarFile(*form, fresh, input, gameMode, error);
        if (merged != 0 && merged != tw::VarFile::kRejected) __builtin_trap();
    }
    return 0;
}
