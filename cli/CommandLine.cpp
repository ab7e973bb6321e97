/*
 * Implements what every command shares: usage and error messages that both return kExitUsage,
 * parsing a command's words with a Qt parser, escaping control bytes for terminal lines, the one
 * set of global options for the run, and swapping the demo word for the demo Flashpod's folder.
 * Options() is the only store of the global options, so a --region set there reaches ProgramRegion
 * and, through it, the demo Flashpod that WithDemoFlashpod prepares.
 */
#include "cli/CommandLine.h"

#include <iostream>

#include "media/DemoFlashpod.h"
#include "media/ProgramSetup.h"
#include "platform/qt/Settings.h"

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
    // QCommandLineParser takes the first word as the program's name, so the command's name goes in
    // front of its words.
    if (!parser.parse(QStringList{command} + arguments)) {
        UsageError(parser.errorText().toStdString());
        return std::nullopt;
    }
    QStringList positional = parser.positionalArguments();
    if (positional.size() != count) {
        // With name "info", count 1 and what "MEDIA" this reads "info needs exactly one MEDIA".
        UsageError(std::string(name) + " needs exactly " + (count == 1 ? "one " : std::to_string(count) + " ") +
                   std::string(what));
        return std::nullopt;
    }
    return positional;
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') shown += "\\t";
        else if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else if (byte < 0x20 || byte == 0x7F) shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        else shown += c;
    }
    return shown;
}

GlobalOptions& Options() {
    // A function-local static, made on the first call and shared by every caller for the rest of
    // the run.
    static GlobalOptions options;
    return options;
}

// value_or's argument is evaluated before the call, so the setting is read even when --region was
// given; --region, when set, is still the value returned.
int ProgramRegion() { return Options().region.value_or(ReadProgramSetup(ProgramSettings()).programRegion); }

std::optional<QStringList> WithDemoFlashpod(QStringList arguments) {
    const QString word = QString::fromLatin1(kDemoWord.data(), static_cast<qsizetype>(kDemoWord.size()));
    // Without the demo word the words come back unchanged and no Flashpod is made.
    if (!arguments.contains(word)) return arguments;
    std::filesystem::path folder, failed;
    // A nonzero result is a failure, and `failed` is printed as the path that could not be made.
    if (PrepareDemoFlashpod(DemoFlashpodRoot(), ProgramRegion(), folder, &failed) != 0) {
        std::cerr << "tailwright-cli: cannot make the demo Flashpod: " << failed.string() << '\n';
        return std::nullopt;
    }
    for (QString& argument : arguments)
        if (argument == word) argument = CommandWord(folder);
    return arguments;
}

}  // namespace tw::cli
