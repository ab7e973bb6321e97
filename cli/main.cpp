// tailwright-cli: the media model driven from a terminal or a script.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/Strings.h"
#include "platform/qt/Eject.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tailwright-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(tw::texts::kTitle.data(), tw::texts::kTitle.size()) +
                                     QStringLiteral(" - Custom Data for the Flashpod, from the command line."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("eject MEDIA: eject the Flashpod at the drive path MEDIA."),
                                 QStringLiteral("<command> [arguments]"));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (command == QLatin1String("eject") && arguments.size() == 2) {
        tw::MakeVolumeEjector()->EjectMedia(QFile::encodeName(arguments[1]).toStdString());
        return 0;
    }
    parser.showHelp(command.isEmpty() ? 0 : 1);
}
