#pragma once
// The authoring commands of tailwright-cli: packages from manifests, a readable view of the
// program's file formats, and a demo media. Each takes the words after its name and returns the
// exit status.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace tw::cli {

inline constexpr int kAuthoringDone = 0;
inline constexpr int kAuthoringFailed = 1;  // the file could not be made or read
inline constexpr int kAuthoringUsage = 2;   // wrong words on the command line

// pack MANIFEST OUTPUT.ADD
int RunPack(const QStringList& arguments);
// inspect FILE
int RunInspect(const QStringList& arguments);
// make-media DIR [--soul-version S] [--custom-version V] [--region R]
int RunMakeMedia(const QStringList& arguments);

// A file or folder named on the command line.
inline std::filesystem::path CommandPath(const QString& argument) {
    return std::filesystem::path(argument.toStdU16String());
}

// Shows how the command is used on standard error; kAuthoringUsage.
inline int AuthoringUsage(std::string_view usage) {
    std::cerr << "usage: tailwright-cli " << usage << '\n';
    return kAuthoringUsage;
}

}  // namespace tw::cli
