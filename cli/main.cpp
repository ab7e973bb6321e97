// tailwright-cli: the media model driven from a terminal or a script.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "platform/Strings.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tailwright-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(tw::texts::kTitle.data(), tw::texts::kTitle.size()) +
                                     QStringLiteral(" - Custom Data for the Flashpod, from the command line."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    parser.showHelp(0);
}
