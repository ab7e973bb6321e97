// tailwright-cli: the media model driven from a terminal or a script. Each command lives in its
// own file; the table below names them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include "cli/AuthoringCommands.h"
#include "platform/Strings.h"
#include "platform/qt/Eject.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

int RunEject(const QStringList& arguments) {
    if (arguments.size() != 1) return tw::cli::AuthoringUsage("eject MEDIA");
    tw::MakeVolumeEjector()->EjectMedia(QFile::encodeName(arguments[0]).toStdString());
    return 0;
}

const Command kCommands[] = {
    {"eject", "eject MEDIA", "eject the Flashpod at the drive path MEDIA", RunEject},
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
    for (const Command& command : kCommands)
        commands += QStringLiteral("\n  %1\n      %2").arg(QLatin1String(command.usage), QLatin1String(command.summary));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(tw::texts::kTitle.data(), tw::texts::kTitle.size()) +
                                     QStringLiteral(" - Custom Data for the Flashpod, from the command line.\n\nCommands:") +
                                     commands);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                 QStringLiteral("<command> [arguments]"));
    // Everything after the command belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const QString name = arguments.value(0);
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name)) return command.run(arguments.mid(1));
    }
    parser.showHelp(name.isEmpty() ? 0 : 1);
}
