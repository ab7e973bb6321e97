#include "app/CommandLineInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

#include "app/AboutDialog.h"
#include "app/UiText.h"

namespace tw::app {

bool AsksForInformation(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* word : {"--version", "-v", "--help", "-h", "-?", "--help-all"})
            if (std::strcmp(argv[i], word) == 0) return true;
    }
    return false;
}

int ShowInformation(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tailwright"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        UiText(texts::kTitle) +
        QStringLiteral(" - Custom Data for the Flashpod.\n\n/Embedding or /Automation (also with -) start "
                       "without the splash picture; Qt's own options (-platform, -style, ...) work as in "
                       "every Qt program. tailwright-cli does the same work from a terminal."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(QCoreApplication::arguments());  // --version and --help end the process here
    return 0;
}

}  // namespace tw::app
