#include "cli/CommandLine.h"

#include <iostream>

namespace tw::cli {

int ShowUsage(std::string_view usage) {
    std::cerr << "usage: tailwright-cli " << usage << '\n';
    return kExitUsage;
}

int UsageError(std::string_view message) {
    std::cerr << "tailwright-cli: " << message << '\n';
    return kExitUsage;
}

std::optional<QStringList> ParseCommand(QCommandLineParser& parser, std::string_view name,
                                        const QStringList& arguments, qsizetype count, std::string_view what) {
    const QString command = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!parser.parse(QStringList{command} + arguments)) {
        UsageError(parser.errorText().toStdString());
        return std::nullopt;
    }
    QStringList positional = parser.positionalArguments();
    if (positional.size() != count) {
        UsageError(std::string(name) + " needs exactly " + (count == 1 ? "one " : std::to_string(count) + " ") +
                   std::string(what));
        return std::nullopt;
    }
    return positional;
}

GlobalOptions& Options() {
    static GlobalOptions options;
    return options;
}

}  // namespace tw::cli
