// tailwright-cli inspect FILE

#include <iostream>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Inspect.h"
#include "cli/InputFile.h"
#include "cli/InspectParts.h"
#include "cli/ManifestSyntax.h"
#include "platform/ScratchFolder.h"

namespace tw::cli {
namespace {

// What inspect reads whole, and the most each can sensibly hold. A package is never read whole:
// its header, its directory and what is shown of each member are read where they lie.
constexpr InputKind kArchiveFile{"an ODA archive that inspect lists", kMaxShownArchiveBytes};
// A change list holds at most kMaxChangeListBytes, a variable file 518; CUS.CFG and the
// VersionFiles are a few lines and words.
constexpr InputKind kSmallFile{"a change list, variable file, CUS.CFG or VERSION/CUSVER", 1u << 20};

}  // namespace

bool IsBinary(std::string_view data) {
    for (char c : data) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

std::string PreviewText(std::string_view start, bool more) {
    std::string text = QuoteForManifest(start.substr(0, kPreviewBytes));
    if (text.front() != '"') text = "\"" + text + "\"";
    return more || start.size() > kPreviewBytes ? text + "..." : text;
}

std::string Preview(std::string_view data) { return IsBinary(data) ? "binary" : PreviewText(data, false); }

bool InspectFile(const fs::path& path, std::ostream& out, std::string& error) {
    const std::string cannotRead = path.string() + ": cannot read the file";
    RegularFile file(path);
    // The magic tells the kind, and the kind how much more is read.
    auto magic = file.Read(0, 4);
    if (!magic) {
        error = ReadProblem(file, path, kSmallFile, cannotRead, true);
        return false;
    }
    ScratchFolder scratch("tailwright-cli");
    if (magic->starts_with("CDAT")) {
        bool ok = PrintPackage(path, file, out, scratch.path(), error);
        if (!ok && file.error() != 0) error = ReadProblem(file, path, kSmallFile, cannotRead, true);
        else if (!ok) error = path.string() + ": " + error;
        return ok;
    }
    const bool archive = magic->starts_with("ODAR") || magic->starts_with("\x1F\x8B");
    const InputKind& kind = archive ? kArchiveFile : kSmallFile;
    auto bytes = file.ReadToEnd(0, kind.maxBytes);
    if (!bytes) {
        error = ReadProblem(file, path, kind, cannotRead, true);
        return false;
    }
    std::string_view view = *bytes;
    bool ok;
    if (archive) {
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
