// tailwright-cli inspect FILE

#include <iostream>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Inspect.h"
#include "cli/InspectParts.h"
#include "cli/ManifestSyntax.h"
#include "platform/FileHelpers.h"
#include "platform/ScratchFolder.h"

namespace tw::cli {

std::string Preview(std::string_view data) {
    constexpr std::size_t kPreviewBytes = 40;
    for (char c : data) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) return "binary";
    }
    std::string text = QuoteForManifest(data.substr(0, kPreviewBytes));
    if (text.front() != '"') text = "\"" + text + "\"";
    return data.size() > kPreviewBytes ? text + "..." : text;
}

bool InspectFile(const fs::path& path, std::ostream& out, std::string& error) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        error = path.string() + ": cannot read the file";
        return false;
    }
    std::string_view view = *bytes;
    ScratchFolder scratch("tailwright-cli");
    bool ok;
    if (view.starts_with("CDAT")) {
        ok = PrintPackage(path, out, scratch.path(), error);
    } else if (view.starts_with("ODAR") || view.starts_with("\x1F\x8B")) {
        ok = PrintArchiveFile(view, out, scratch.path(), error);
    } else if (IsChangeList(view)) {
        PrintChangeListFile(view, out);
        ok = true;
    } else if (IsVariableFile(view)) {
        ok = PrintVariableFile(path, view, out, error);
    } else if (IsVersionFile(view)) {
        PrintVersionFile(path, view, out);
        ok = true;
    } else if (IsCustomList(view)) {
        PrintCustomList(view, out);
        ok = true;
    } else {
        error = "not a file inspect knows: a package, ODA archive, variable file, change list, CUS.CFG or VERSION/CUSVER";
        ok = false;
    }
    if (!ok) error = path.string() + ": " + error;
    return ok;
}

int RunInspect(const QStringList& arguments) {
    if (arguments.size() != 1) return ShowUsage("inspect FILE");
    std::string error;
    if (!InspectFile(CommandPath(arguments[0]), std::cout, error)) {
        std::cerr << error << '\n';
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace tw::cli
