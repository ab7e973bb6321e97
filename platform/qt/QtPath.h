#pragma once
// Paths between Qt's text and the file system's own form: UTF-16 on Windows, the bytes of the
// user's locale elsewhere (QFile's encoding, which keeps what a file dialog gave).

#include <QString>
#include <filesystem>

namespace tw {

std::filesystem::path PathFromQt(const QString& text);
QString QtFromPath(const std::filesystem::path& path);

}  // namespace tw
