#pragma once
// What every command of tailwright-cli shares: exit statuses, paths from the command line, usage
// errors and the global options.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a check refused, the write failed, a file could not be made or read
inline constexpr int kExitUsage = 2;   // wrong words on the command line

// The words of the command line (the program's name first) in a form that keeps a path's native
// bytes: on Linux each byte that is not part of UTF-8 text travels as one lone surrogate, on Windows
// the command line is UTF-16 already. Only CommandPath turns them back into a path; for anything
// shown they are text like any other.
QStringList CommandWords(int argc, char* argv[]);

// A file or folder named on the command line, in exactly the native bytes it was given in.
std::filesystem::path CommandPath(const QString& argument);
// The word that CommandPath turns into `path`.
QString CommandWord(const std::filesystem::path& path);

// The word that stands for the program's own demo Flashpod in place of a media path.
inline constexpr std::string_view kDemoWord = "--demo";
// `arguments` with kDemoWord replaced by the demo Flashpod's path, which is made on first use.
// Nothing, after saying why on standard error, when it cannot be made.
std::optional<QStringList> WithDemoFlashpod(QStringList arguments);

// A path as JSON text that gives back its exact native bytes: '%' and every byte that is not part
// of UTF-8 text are written as %XX (two upper-case hexadecimal digits); all else as it is.
QString PathText(const std::filesystem::path& path);

// `text` for a line of terminal output that no text can break or forge: tab, carriage return and
// line feed as \t, \r and \n, the other control bytes (below 0x20, and 0x7F) as \xNN.
std::string EscapeControls(std::string_view text);

// Shows how the command is used on standard error; kExitUsage.
int ShowUsage(std::string_view usage);
// Shows what is wrong with the command line on standard error; kExitUsage.
int UsageError(std::string_view message);

// Parses the words after command `name` with `parser`, which holds the command's options. The
// positional arguments when there are exactly `count`; nothing, after the usage error (naming
// `what`), otherwise.
std::optional<QStringList> ParseCommand(QCommandLineParser& parser, std::string_view name,
                                        const QStringList& arguments, qsizetype count, std::string_view what);

// The options given before the command.
struct GlobalOptions {
    std::optional<int> region;    // --region 2|3, instead of the ID setting
    std::optional<int> language;  // --language US|JP, as the interface language index 3 or 2
};
GlobalOptions& Options();

// The program's region for this run: --region, else the ID setting ("2" gives 2, all else 3).
int ProgramRegion();

}  // namespace tw::cli
