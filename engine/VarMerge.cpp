#include "engine/VarMerge.h"

#include "engine/VarFile.h"

namespace tw {

int MergeVarFile(const VarFileForm& form, const fs::path& workingFile, const fs::path& changeList, int gameMode) {
    VarFile file(form.count);
    if (form.scrambled) {
        if (int result = file.LoadScrambled(workingFile); result != 0) return result;
    } else {
        file.LoadPlain(workingFile);
    }
    file.LoadChanges(changeList);
    file.ApplyChanges(gameMode);
    return file.Save(form.tag, form.scrambled);
}

}  // namespace tw
