// On Windows the command line and the file system's names are UTF-16 already: Qt reads the
// command line as the system gives it, and a path is made from the same 16-bit units.

#include <QCoreApplication>

#include "cli/CommandLine.h"

namespace tw::cli {

QStringList CommandWords(int, char*[]) { return QCoreApplication::arguments(); }

std::filesystem::path CommandPath(const QString& argument) {
    return std::filesystem::path(argument.toStdU16String());
}

QString CommandWord(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string()).replace(u'%', QStringLiteral("%25"));
}

}  // namespace tw::cli
