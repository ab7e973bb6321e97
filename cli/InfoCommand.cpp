// tailwright-cli info MEDIA [--json]: opens and validates a media as the drive button does and
// shows what it holds.

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

#include "cli/Commands.h"
#include "cli/CommandLine.h"
#include "cli/TerminalModel.h"
#include "platform/TextDecoding.h"

namespace tw::cli {
namespace {

// Decodes raw bytes in the given interface language index (2 or 3) into a QString for the JSON.
QString Display(const std::string& bytes, int languageIndex) {
    return QString::fromStdString(DecodeForDisplay(bytes, languageIndex));
}

// The Lang2 fields are decoded with index 2, and typeName and the Other fields with 3; the numbers
// go in as they are.
QJsonObject EntryJson(const MediaEntry& e) {
    return QJsonObject{
        {"typeName", Display(e.typeName, 3)},
        {"typeLabelLang2", Display(e.typeLabelLang2, 2)},
        {"typeLabelOther", Display(e.typeLabelOther, 3)},
        {"nameLang2", Display(e.nameLang2, 2)},
        {"nameOther", Display(e.nameOther, 3)},
        {"customUnits", e.customUnits},
        {"fpUnits", e.fpUnits},
        {"spLevel", e.spLevel},
        {"rvarSkipFlag", e.rvarSkipFlag},
        {"editState", e.editState},
    };
}

// Entries keep the working list's order. label and the two free-space texts go in through
// fromStdString without language decoding; of the list's text, only headerText goes through
// Display.
QJsonObject MediaJson(const CMediaModel& model) {
    QJsonArray entries;
    for (const auto& entry : model.workingList().entries) entries.append(EntryJson(entry));
    return QJsonObject{
        {"soulVersion", model.soulVersion()},
        {"customVersion", model.customVersion()},
        {"customVersionExtra", model.customVersionExtra()},
        {"regionCode", model.regionCode()},
        {"inheActive", model.inheActive()},
        {"label", QString::fromStdString(model.label())},
        {"freeSpaceText", QString::fromStdString(model.freeSpaceText())},
        {"freeCustomUnits", model.freeCustomUnits()},
        {"freeFpUnits", model.freeFpUnits()},
        {"freeUnitsText", QString::fromStdString(model.freeUnitsText())},
        {"maxSpLevel", model.maxSpLevel()},
        {"headerText", Display(model.workingList().headerText, 3)},
        {"entries", entries},
    };
}

void PrintText(const CMediaModel& model) {
    std::cout << model.label() << '\n'
              << "KAVO SOUL version " << model.soulVersion() << ", CUSTOM version " << model.customVersion()
              << ", region " << model.regionCode() << (model.inheActive() ? ", INHE installed" : "") << '\n'
              << model.freeSpaceText() << '\n'
              << "Free Custom/FP Units: " << model.freeUnitsText() << '\n';
    // An empty working list prints this line where the entries would be.
    if (model.workingList().entries.empty()) std::cout << "No Custom Data installed.\n";
    for (const auto& e : model.workingList().entries) {
        // The model's interface language chooses for each entry: with 2, the Lang2 label and name,
        // otherwise the Other ones, both decoded in that language; typeName is printed as its raw
        // bytes.
        int language = model.uiLanguage();
        const std::string& label = language == 2 ? e.typeLabelLang2 : e.typeLabelOther;
        const std::string& name = language == 2 ? e.nameLang2 : e.nameOther;
        std::cout << "  " << e.typeName << "  " << DecodeForDisplay(label, language) << ": "
                  << DecodeForDisplay(name, language) << "  (" << e.customUnits << '/' << e.fpUnits << " units)\n";
    }
}

}  // namespace

int RunInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument("MEDIA", "The media root (the folder the Flashpod is mounted at).");
    parser.addOption({"json", "Print the media as JSON."});
    // On a parse error or a wrong count, ParseCommand has already printed the reason.
    auto positional = ParseCommand(parser, "info", arguments, 1, "MEDIA");
    if (!positional) return kExitUsage;

    // model is a reference into terminal, so it is valid only while terminal lives.
    TerminalModel terminal;
    CMediaModel& model = terminal.model;
    // A nonzero result from OpenDrive ends the command with kExitFailed, and nothing more is
    // printed here.
    if (model.OpenDrive(CommandPath(positional->at(0))) != 0) return kExitFailed;
    if (parser.isSet("json"))
        std::cout << QJsonDocument(MediaJson(model)).toJson(QJsonDocument::Indented).toStdString();
    else
        PrintText(model);
    return kExitDone;
}

}  // namespace tw::cli
