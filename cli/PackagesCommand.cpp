// tailwright-cli packages FOLDER [--media MEDIA] [--json]: the package list of a Custom Data
// folder, in scan order.

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

#include "cli/Commands.h"
#include "cli/CommandLine.h"
#include "cli/TerminalModel.h"
#include "library/CustomFpColumn.h"
#include "library/PackageScan.h"
#include "platform/TextDecoding.h"

namespace tw::cli {

// Reads FOLDER and the two options, scans the folder through a TerminalModel and prints the
// model's package rows. They come out either as one indented JSON array or as tab-separated lines.
// Returns kExitUsage for a bad command line and kExitFailed when --media cannot be opened.
int RunPackages(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument("FOLDER", "The Custom Data folder.");
    parser.addOption({"media", "Accept only packages that suit this media.", "MEDIA"});
    parser.addOption({"json", "Print the list as JSON."});
    auto positional = ParseCommand(parser, "packages", arguments, 1, "FOLDER");
    if (!positional) return kExitUsage;

    TerminalModel terminal;
    CMediaModel& model = terminal.model;
    // The media is opened before the scan, so the scan can judge each package against it, as the
    // option's help says. Any nonzero result from OpenDrive ends the command.
    if (parser.isSet("media") && model.OpenDrive(CommandPath(parser.value("media"))) != 0) return kExitFailed;

    // This language decodes typeLabel and name for display in both outputs. The other text fields
    // are printed as they are stored.
    int language = model.uiLanguage();
    // Scan waits for the job only when ScanPackageFolder returns 0. In that case the rows below
    // are the finished list.
    terminal.Scan(CommandPath(positional->at(0)));
    const std::vector<PackageEntry>& rows = model.packageRows();
    if (parser.isSet("json")) {
        QJsonArray list;
        // JSON keeps the numeric fields as numbers and gives both unit counts separately. The text
        // form below puts them into the single CustomFpText column.
        for (const auto& row : rows)
            list.append(QJsonObject{
                {"typeLabel", QString::fromStdString(DecodeForDisplay(row.typeLabel, language))},
                {"name", QString::fromStdString(DecodeForDisplay(row.name, language))},
                {"fileName", QString::fromStdString(row.fileName)},
                {"filePath", PathText(row.filePath)},
                {"regionText", QString::fromStdString(row.regionText)},
                {"typeCode", row.typeCode},
                {"customUnits", row.customUnits},
                {"fpUnits", row.fpUnits},
                {"customVersion", row.customVersion},
                {"spLevel", row.spLevel},
            });
        std::cout << QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
        return kExitDone;
    }
    for (const auto& row : rows) {
        // One line per package, its fields separated by tabs: what a package says cannot add one.
        std::cout << EscapeControls(DecodeForDisplay(row.typeLabel, language)) << '\t'
                  << EscapeControls(DecodeForDisplay(row.name, language)) << '\t' << CustomFpText(row) << '\t'
                  << EscapeControls(row.filePath.string()) << '\n';
    }
    return kExitDone;
}

}  // namespace tw::cli
