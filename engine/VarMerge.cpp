#include "engine/VarMerge.h"

#include "engine/VarFile.h"

namespace tw {

int MergeVarFile(const VarFileForm& form, const fs::path& workingFile, const fs::path& changeList, int gameMode,
                 std::error_code& error) {
    error.clear();
    VarFile file(form.count);
    const int loaded = form.scrambled ? file.LoadScrambled(workingFile) : file.LoadPlain(workingFile);
    // A plain file that does not exist is rejected; it starts from zero all the same.
    int result = loaded == VarFile::kRejected ? 0 : loaded;
    if (result == 0) result = file.LoadChanges(changeList);
    if (result == 0) {
        file.ApplyChanges(gameMode);
        result = file.Save(form.tag, form.scrambled);
    }
    if (result != 0) error = file.error();
    return result;
}

}  // namespace tw
