#pragma once
// The commands of tailwright-cli. Each takes the words after its name and returns the exit status
// (cli/CommandLine.h).

#include <QStringList>

namespace tw::cli {

// pack MANIFEST OUTPUT.ADD
int RunPack(const QStringList& arguments);
// inspect FILE
int RunInspect(const QStringList& arguments);
// make-media DIR [--soul-version S] [--custom-version V] [--region R]
int RunMakeMedia(const QStringList& arguments);
// info MEDIA [--json]
int RunInfo(const QStringList& arguments);
// packages FOLDER [--media MEDIA] [--json]
int RunPackages(const QStringList& arguments);
// write MEDIA [--add PACKAGE[:N]]... [--remove KEYWORD]... [--yes] [--eject]
int RunWrite(const QStringList& arguments);
// eject MEDIA
int RunEject(const QStringList& arguments);

}  // namespace tw::cli
