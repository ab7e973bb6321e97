// tailwright-cli: the media model driven from a terminal or a script. Each command lives in its
// own file; the table below names them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "platform/DiagnosticLog.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"

namespace {

// One row of the command table: `name` is matched exactly against the first word after the global
// options, `usage` and `summary` become two lines of the help text, and `run` receives the words
// after the command name and returns the process's exit status.
struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const QStringList& arguments);
    // When set, main passes the command's words through WithDemoFlashpod before `run` sees them.
    bool takesDemo = false;  // --demo stands for the demo Flashpod's path
};

// Help lists the commands in this order, and the dispatch loop takes the first row whose name
// matches.
const Command kCommands[] = {
    {"info", "info MEDIA|--demo [--json]",
     "open and check the Flashpod at MEDIA (or the demo Flashpod) as the drive button does, and show it",
     tw::cli::RunInfo, true},
    {"packages", "packages FOLDER [--media MEDIA|--demo] [--json]",
     "list the Custom Data packages of FOLDER that suit the program (and MEDIA)", tw::cli::RunPackages, true},
    {"write", "write MEDIA|--demo [--add PACKAGE[:N]]... [--remove KEYWORD]... [--yes] [--eject]",
     "assign (N: game mode) and remove Custom Data in the order given, then write it to the Flashpod",
     tw::cli::RunWrite, true},
    {"eject", "eject MEDIA", "eject the Flashpod at the drive path MEDIA", tw::cli::RunEject},
    {"pack", "pack MANIFEST OUTPUT.ADD", "build a Custom Data package from a manifest", tw::cli::RunPack},
    {"inspect", "inspect FILE",
     "show a package, ODA archive, variable file, change list, CUS.CFG or VERSION/CUSVER", tw::cli::RunInspect},
    {"make-media", "make-media DIR [--soul-version S] [--custom-version V] [--region R]",
     "write a demo Flashpod into the empty folder DIR", tw::cli::RunMakeMedia},
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tailwright-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    QString commands;
    // Each command adds two help lines: its usage indented by two spaces, then its summary
    // indented by six.
    for (const Command& command : kCommands)
        commands += QStringLiteral("\n  %1\n      %2").arg(QLatin1String(command.usage), QLatin1String(command.summary));
    QCommandLineParser parser;
    // The title is held as bytes and decoded as UTF-8 here.
    parser.setApplicationDescription(QString::fromUtf8(tw::texts::kTitle.data(), tw::texts::kTitle.size()) +
                                     QStringLiteral(" - Custom Data for the Flashpod, from the command line.\n\nCommands:") +
                                     commands);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The program data folder (COMMON, deletion markers, samples)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption region(QStringLiteral("region"), QStringLiteral("The program's region for this run."),
                                    QStringLiteral("2|3"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("The interface language."),
                                      QStringLiteral("US|JP"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Also write the program's diagnostic lines on standard error."));
    parser.addOptions({dataDir, region, language, verbose});
    // Global options must come before the command word: the mode set below turns every later word
    // into a positional argument, dashes included, so "info --demo" keeps --demo for the command
    // instead of the parser.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                 QStringLiteral("<command> [arguments]"));
    // Everything after the command belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // The words as the system gave them, so that a path that is not UTF-8 keeps its bytes.
    parser.process(tw::cli::CommandWords(argc, argv));

    // The sink is installed before any other option is acted on, so diagnostic lines from the
    // later steps already reach standard error; each line is flushed at once rather than left in a
    // buffer.
    if (parser.isSet(verbose)) {
        tw::SetDiagnosticSink([](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        });
    }
    // The folder is given as a command word, so it goes through CommandPath like the other paths.
    if (parser.isSet(dataDir)) tw::SetProgramDataFolder(tw::cli::CommandPath(parser.value(dataDir)));
    if (parser.isSet(region)) {
        const QString value = parser.value(region);
        // Only the exact words "2" and "3" pass; "02" or " 2" is a usage error, and no command
        // runs.
        if (value != QLatin1String("2") && value != QLatin1String("3")) return tw::cli::UsageError("--region is 2 or 3");
        tw::cli::Options().region = value.toInt();
    }
    if (parser.isSet(language)) {
        const QString value = parser.value(language);
        if (value != QLatin1String("US") && value != QLatin1String("JP"))
            return tw::cli::UsageError("--language is US or JP");
        // JP becomes language index 2 and US index 3; every other value was refused just above.
        tw::cli::Options().language = value == QLatin1String("JP") ? 2 : 3;
    }

    const QStringList arguments = parser.positionalArguments();
    // value(0) gives an empty name when no command was given, so the loop finds no match and help
    // is shown with status 0.
    const QString name = arguments.value(0);
    for (const Command& command : kCommands) {
        if (name != QLatin1String(command.name)) continue;
        // The media commands take the demo Flashpod in place of a media path.
        if (!command.takesDemo) return command.run(arguments.mid(1));
        auto words = tw::cli::WithDemoFlashpod(arguments.mid(1));
        // When WithDemoFlashpod yields nothing, the command is not run and main returns
        // kExitFailed.
        return words ? command.run(*words) : tw::cli::kExitFailed;
    }
    // showHelp exits the process: status 0 when no command was given, 1 for an unknown one.
    // Control never reaches the end of main.
    parser.showHelp(name.isEmpty() ? 0 : 1);
}
