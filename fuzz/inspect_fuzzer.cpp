// `inspect`'s printers on arbitrary bytes: InspectFile on the input written as a file (named
// VERSION or CUSVER or neither, as the input's length picks), then each printer of a whole file on
// the same bytes whatever their magic says: as a package, as an archive, and as a variable file,
// change list, VersionFile or CUS.CFG where the recogniser takes them. A printer that fails must
// say why; one that succeeds must have printed something.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/Inspect.h"
#include "cli/InspectParts.h"
#include "FuzzSupport.h"
#include "platform/RegularFile.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

void CheckPrinted(bool ok, const std::ostringstream& out, const std::string& error, const char* what) {
    Check(ok ? !out.str().empty() : !error.empty(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = [] {
        const fs::path made = tw::fuzz::HarnessScratch("fuzz-inspect") / "work";
        fs::create_directory(made);
        return made;
    }();
    const fs::path& scratch = tw::fuzz::HarnessScratch("fuzz-inspect");
    const char* names[] = {"INPUT", "VERSION", "CUSVER"};
    const fs::path path = scratch / names[size % 3];
    tw::fuzz::WriteBytes(path, data, size);
    const std::string_view bytes = tw::fuzz::AsText(data, size);

    {
        std::ostringstream out;
        std::string error;
        const bool ok = tw::cli::InspectFile(path, out, error);
        CheckPrinted(ok, out, error, "inspect prints the file or says why not");
    }
    {
        tw::RegularFile file(path);
        std::ostringstream out;
        std::string error;
        const bool ok = tw::cli::PrintPackage(path, file, out, folder, error);
        Check(ok || !error.empty() || file.error() != 0, "the package printer prints or says why not");
    }
    {
        std::ostringstream out;
        std::string error;
        CheckPrinted(tw::cli::PrintArchiveFile(bytes, out, folder, error), out, error,
                     "the archive printer prints or says why not");
    }
    std::ostringstream out;
    if (tw::cli::IsVariableFile(bytes)) {
        std::string error;
        CheckPrinted(tw::cli::PrintVariableFile(path, bytes, out, error), out, error,
                     "the variable printer prints or says why not");
    }
    if (tw::cli::IsChangeList(bytes)) tw::cli::PrintChangeListFile(bytes, out);
    if (tw::cli::IsVersionFile(bytes)) tw::cli::PrintVersionFile(path, bytes, out);
    if (tw::cli::IsCustomList(bytes)) tw::cli::PrintCustomList(bytes, out);
    return 0;
}
