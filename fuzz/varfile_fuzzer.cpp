// Feeds one input to the variable-file code as a plain file, as a scrambled file and as a change
// list of each of the three forms: load, apply, save into a scratch folder, and load the saved file
// again, which must give back the same variables.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/VarFile.h"
#include "engine/VarMerge.h"
#include "FuzzSupport.h"
#include "platform/Messages.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;
using tw::fuzz::WriteBytes;

const fs::path& Scratch() { return tw::fuzz::HarnessScratch("fuzz-varfile"); }

// The saved file must load again to the same variables.
void CheckReload(const tw::VarFile& saved, const tw::VarFileForm& form) {
    tw::VarFile again(form.count);
    int result = form.scrambled ? again.LoadScrambled(saved.path()) : again.LoadPlain(saved.path());
    Check(result == 0, "the saved file loads");
    for (int i = 0; i < form.count; ++i) Check(again.value(i) == saved.value(i), "the saved file holds the same variables");
    Check(again.trailingByte() == saved.trailingByte(), "the saved file keeps the trailing byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path input = Scratch() / "input";
    WriteBytes(input, data, size);
    const int gameMode = static_cast<int>(size % 4);

    for (const tw::VarFileForm* form : {&tw::kFvarForm, &tw::kGvarForm, &tw::kRvarForm}) {
        for (bool scrambled : {false, true}) {
            const fs::path working = Scratch() / std::string(form->name);
            WriteBytes(working, data, size);
            tw::VarFile file(form->count);
            if (scrambled) {
                file.LoadScrambled(working);
            } else {
                file.LoadPlain(working);
            }
            file.LoadChanges(input);
            file.ApplyChanges(gameMode);
            Check(file.Save(form->tag, form->scrambled) == 0, "what loaded can be saved");
            CheckReload(file, *form);
        }
        // The whole merge, with the input as the change list of a working file that is missing.
        const fs::path fresh = Scratch() / "fresh";
        fs::remove(fresh);
        // A change list the merge cannot read is refused; any other failure is a fault.
        std::error_code error;
        const int merged = tw::MergeVarFile(*form, fresh, input, gameMode, error);
        Check(merged == 0 || merged == tw::VarFile::kRejected, "the merge succeeds or refuses the change list");
    }
    return 0;
}
