// tailwright-cli make-media DIR [--soul-version S] [--custom-version V] [--region R]

#include <iostream>
#include <optional>
#include <system_error>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ManifestSyntax.h"
#include "media/DemoMedia.h"

namespace tw::cli {
namespace {

constexpr std::string_view kUsage = "make-media DIR [--soul-version S] [--custom-version V] [--region R]";

// Accepts any form ParseManifestNumber reads, such as "0x10" for 16 or "+7". Values below 0 or
// above 65535 give nothing.
std::optional<uint16_t> Word(const QString& text) {
    auto number = ParseManifestNumber(text.toStdString());
    if (!number || *number < 0 || *number > 65535) return std::nullopt;
    return static_cast<uint16_t>(*number);
}

// True when `folder` is missing or empty, so that nothing of anyone's is overwritten.
bool IsFreeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A missing folder counts as free only when the existence check itself succeeded; an error
    // while checking makes the folder not free.
    if (!std::filesystem::exists(folder, error)) return !error;
    // An existing path must be a directory with nothing in it. An error from either check makes
    // the result false.
    return std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error) && !error;
}

}  // namespace

int RunMakeMedia(const QStringList& arguments) {
    DemoMediaOptions options;
    std::optional<std::filesystem::path> folder;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // Each option maps to the field of `options` it sets. Any other word gives nullptr and is
        // then taken as the folder or rejected.
        uint16_t* target = word == QLatin1String("--soul-version")     ? &options.soulVersion
                           : word == QLatin1String("--custom-version") ? &options.customVersion
                           : word == QLatin1String("--region")         ? &options.regionCode
                                                                       : nullptr;
        if (target) {
            // An option as the last word, or followed by a number outside 0 to 65535, shows the
            // usage with a note on the option.
            auto value = i + 1 < arguments.size() ? Word(arguments[i + 1]) : std::nullopt;
            if (!value) return ShowUsage(std::string(kUsage) + "\n  " + word.toStdString() + " takes a number from 0 to 65535");
            *target = *value;
            // Skips the value just consumed, so it is not read again as a folder or option.
            ++i;
        } else if (!folder && !word.startsWith(QLatin1Char('-'))) {
            // Only the first word that does not start with '-' becomes the folder.
            folder = CommandPath(word);
        } else {
            // A second folder word, or an unknown option, ends the command with the usage.
            return ShowUsage(kUsage);
        }
    }
    if (!folder) return ShowUsage(kUsage);
    if (!IsFreeFolder(*folder)) {
        std::cerr << folder->string() << ": the folder must be empty or not exist yet\n";
        return kExitFailed;
    }
    std::filesystem::path failed;
    // On failure WriteDemoMedia reports the path it could not write through `failed`, and that
    // path is named in the message.
    if (WriteDemoMedia(*folder, options, &failed) != 0) {
        std::cerr << failed.string() << ": cannot write the file\n";
        return kExitFailed;
    }
    std::cout << "Demo media written to " << folder->string() << ": KAVO SOUL " << options.soulVersion
              << ", CUSTOM version " << options.customVersion << ", region " << options.regionCode << '\n';
    return kExitDone;
}

}  // namespace tw::cli
