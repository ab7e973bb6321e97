// tailwright-cli write MEDIA [--add PACKAGE[:N]]... [--remove KEYWORD]... [--yes] [--eject]:
// opens a media, applies the edits in command-line order and writes them.

#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/CommandLine.h"
#include "cli/TerminalModel.h"
#include "engine/CustomDataPackage.h"
#include "engine/FileTree.h"
#include "library/PackageScan.h"
#include "media/EditSession.h"
#include "media/MediaTypes.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "platform/WorkFolder.h"

namespace tw::cli {
namespace {

struct Edit {
    bool add;
    QString value;
};

// Returns kExitFailed, so a caller can return its result directly.
int Refuse(const std::string& message) {
    std::cerr << "tailwright-cli: " << message << '\n';
    return kExitFailed;
}

// PACKAGE[:N]: a path that exists is taken whole, so a path may hold ':' itself.
std::pair<fs::path, int> SplitGameMode(const QString& value) {
    fs::path whole = CommandPath(value);
    std::error_code error;
    if (fs::exists(whole, error)) return {whole, 0};
    qsizetype colon = value.lastIndexOf(u':');
    // Splits only when the name ends in ':' and a digit from 1 to 3, with something before the
    // colon. If "dance.pkg" does not exist, "dance.pkg:2" gives (dance.pkg, 2), while
    // "dance.pkg:4" and ":2" are kept whole with mode 0.
    if (colon > 0 && colon == value.size() - 2 && value[colon + 1] >= u'1' && value[colon + 1] <= u'3')
        return {CommandPath(value.left(colon)), value[colon + 1].digitValue()};
    return {whole, 0};
}

int Add(CMediaModel& model, const QString& value) {
    auto [path, gameMode] = SplitGameMode(value);
    // Only the not-a-regular-file error stops here. Any other failure reaches ReadPackageFile and
    // is reported as an unreadable header.
    if (RegularFile(path).error() == kNotRegularFile) return Refuse(path.string() + " is not a regular file");
    PackageFileRead package = ReadPackageFile(path, model.programRegion(), model.uiLanguage(), model.Versions());
    if (!package.HeaderRead()) return Refuse(path.string() + " is not a Custom Data package");
    if (!package.acceptable)
        return Refuse(path.string() + " does not suit this program's region or the Flashpod's CUSTOM version");
    // A missing game mode is a usage error, not a failure of the media.
    if (package.gamePackage && gameMode == 0)
        return UsageError(path.string() + " is a game package: give its game mode as PACKAGE:1, :2 or :3");
    const PackageEntry& row = package.row;
    // Where the window would only grey the row, say why.
    if (model.CannotFit(row)) {
        // The causes are tried in order. The FP units count only when customVersion is not 1. If
        // neither unit count is short, the SP level is given as the reason.
        bool customShort = model.freeCustomUnits() < row.customUnits;
        bool fpShort = row.customVersion != 1 && model.freeFpUnits() < row.fpUnits;
        if (customShort)
            std::cerr << Text(kTextInsufficientCustomUnits) << '\n';
        else if (fpShort)
            std::cerr << Text(kTextInsufficientFpUnits) << '\n';
        else
            std::cerr << "tailwright-cli: the SP level of " << path.string() << " (" << row.spLevel
                      << ") is below the Flashpod's (" << model.maxSpLevel() << ")\n";
        return kExitFailed;
    }
    if (!model.AssignSelectedPackage(&row, gameMode, [] { return 0; })) return kExitFailed;
    return kExitDone;
}

int Remove(CMediaModel& model, const QString& keyword) {
    std::string type = keyword.toStdString();
    for (const auto& entry : model.workingList().entries) {
        // Entries at HIDE_ADD_ITEM or above are skipped. Only the first shown entry of the type is
        // removed, so each --remove takes one entry.
        if (entry.typeName != type || entry.editState >= HIDE_ADD_ITEM) continue;
        if (TypeImage(type) == kSpImage) return Refuse("SP Custom Data cannot be removed");
        // The entry is shown, so only a refusal with its message keeps it.
        bool removed =
            model.RemoveSelectedEntry(MediaSelection::Drag(entry.editState * kStateFactor + entry.displayIndex));
        return removed ? kExitDone : kExitFailed;
    }
    return Refuse("the Flashpod shows no Custom Data of type " + type);
}

}  // namespace

int RunWrite(const QStringList& arguments) {
    QStringList positional;
    std::vector<Edit> edits;
    bool yes = false, eject = false;
    // Arguments are parsed by hand, so mixed --add and --remove options keep one shared order.
    // Both "--add VALUE" and "--add=VALUE" are accepted.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--add" || argument == "--remove") {
            if (i + 1 >= arguments.size()) return UsageError(argument.toStdString() + " needs a value");
            edits.push_back({argument == "--add", arguments[++i]});
        } else if (argument.startsWith("--add=") || argument.startsWith("--remove=")) {
            qsizetype equals = argument.indexOf(u'=');
            // indexOf finds the first '=', so the value itself may hold '='.
            edits.push_back({argument.startsWith("--add="), argument.mid(equals + 1)});
        } else if (argument == "--yes") {
            yes = true;
        } else if (argument == "--eject") {
            eject = true;
        } else if (argument.startsWith("-")) {
            return UsageError("unknown option " + argument.toStdString());
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 1) return UsageError("write needs exactly one MEDIA");

    TerminalModel terminal;
    // Without --yes, the ok/cancel question is left to a terminal. The yes/no answer is always
    // set, so without --eject that question is answered no and never asked.
    if (yes) terminal.messages.okCancelAnswer = true;
    terminal.messages.yesNoAnswer = eject;
    CMediaModel& model = terminal.model;
    // A folder of this run's own: nothing of another run is touched.
    auto work = CreateUniqueWorkFolder(TemporaryRoot());
    if (!work) return Refuse("no private work folder can be made in the temporary folder");
    model.SetTempFolder(*work);
    // Deletes the work folder on every return below, including failures, and ignores errors. It is
    // declared after terminal, so it is destroyed before the model.
    struct RemoveWork {
        fs::path folder;
        ~RemoveWork() {
            std::error_code error;
            fs::remove_all(folder, error);
        }
    } removeWork{*work};

    if (model.OpenDrive(CommandPath(positional[0])) != 0) return kExitFailed;
    // The first edit that does not return kExitDone stops the run before anything is written. Its
    // own code, kExitUsage included, is passed on.
    for (const auto& edit : edits) {
        int result = edit.add ? Add(model, edit.value) : Remove(model, edit.value);
        if (result != kExitDone) return result;
    }
    if (!model.editCommandsEnabled()) return Refuse("nothing to write: no --add or --remove changed the Flashpod");
    // Write returns 0 only when the edits reached the media. Any other result becomes kExitFailed.
    return terminal.Write() == 0 ? kExitDone : kExitFailed;
}

}  // namespace tw::cli
