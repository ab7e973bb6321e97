/*
 * Answers the command line before any window exists. AsksForInformation scans the raw words for
 * version or help flags. If any are found, ShowInformation builds a console application and lets
 * QCommandLineParser print the answer and end the process. LanguageAsked turns a --language value
 * into a language number.
 */
#include "app/CommandLineInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

#include "app/AboutDialog.h"
#include "app/UiText.h"

namespace tw::app {

bool AsksForInformation(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        // Each word must match a flag exactly: "--version=1" or "-vh" does not count.
        for (const char* word : {"--version", "-v", "--help", "-h", "-?", "--help-all"})
            if (std::strcmp(argv[i], word) == 0) return true;
    }
    return false;
}

std::optional<int> LanguageAsked(const QStringList& arguments) {
    std::optional<int> language;
    // Index 0, the program name, is skipped. A later recognised value replaces an earlier one, and
    // an unknown value keeps the earlier one: "--language JP --language=XX" gives 2. A trailing
    // "--language" with no value is ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == u"--language" && i + 1 < arguments.size()) value = arguments[++i];
        else if (arguments[i].startsWith(u"--language=")) value = arguments[i].mid(11);
        else continue;
        if (value == u"JP") language = 2;
        else if (value == u"US") language = 3;
    }
    return language;
}

int ShowInformation(int argc, char* argv[]) {
    // A QCoreApplication needs no display, so this also works where no window can open.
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
    // An option the parser does not know also makes it print an error and exit with failure.
    parser.process(QCoreApplication::arguments());  // --version and --help end the process here
    return 0;
}

}  // namespace tw::app
