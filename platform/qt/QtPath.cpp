/*
 * Chooses the conversion at compile time by the path's character type: wide paths pass through
 * UTF-16 as they are, and narrow ones go through QFile's locale encoding in both directions.
 */
#include "platform/qt/QtPath.h"

#include <QFile>
#include <type_traits>

namespace tw {

namespace fs = std::filesystem;

fs::path PathFromQt(const QString& text) {
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>)
        return fs::path(text.toStdWString());
    else
        return fs::path(QFile::encodeName(text).toStdString());
}

QString QtFromPath(const fs::path& path) {
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>)
        return QString::fromStdWString(path.wstring());
    else
        return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace tw
