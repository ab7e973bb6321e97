/*
 * Finds the *.ADD files of a folder and of its immediate subfolders, reads each header once
 * through ReadPackageFile, and hands the acceptable rows to a sink while reporting progress.
 * FindPackageFiles collects the subfolder matches ahead of the top-level ones. ScanPackageFolder
 * sets the progress total only once the search is over, then counts one for each header read. The
 * vector overload drives the sink form with no progress and collects the rows.
 */
#include "library/PackageScan.h"

#include "library/CollectMatches.h"
#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace tw {
namespace {

constexpr const char* kPackagePattern = "*.ADD";

// The package files of `folder` in scan order; empty when cancelled.
std::vector<fs::directory_entry> FindPackageFiles(const fs::path& folder, const Progress* progress) {
    std::error_code error;
    std::vector<fs::path> subfolders;
    // Subfolders are only noted in this pass; their files are collected after the listing ends.
    for (const auto& entry : ListDirectory(folder, error)) {
        if (CancelRequested(progress)) return {};
        // A link is no subfolder: the scan never passes one.
        if (ListedType(entry, error) == fs::file_type::directory) subfolders.push_back(entry.path());
    }
    std::vector<fs::directory_entry> top, found;
    CollectMatches(folder, kPackagePattern, top, true, progress);
    for (const auto& subfolder : subfolders) CollectMatches(subfolder, kPackagePattern, found, true, progress);
    if (CancelRequested(progress)) return {};
    // top is collected first but appended last, which gives the subfolders-first order.
    found.insert(found.end(), top.begin(), top.end());
    return found;
}

}  // namespace

bool ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage, const MediaVersions& media,
                       const PackageRowSink& deliver, Progress* progress) {
    BeginPhase(progress, Phase::Scanning, 0);
    std::vector<fs::directory_entry> found = FindPackageFiles(folder, progress);
    // FindPackageFiles also returns empty when cancelled, so this check tells a cancelled search
    // apart from a folder without packages, which returns true.
    if (CancelRequested(progress)) return false;
    // The total is set only now that the number of files is known.
    AddToTotal(progress, found.size());
    for (const auto& entry : found) {
        if (CancelRequested(progress)) return false;
        // A file the listing gave as a regular file is opened without another look at its kind.
        std::error_code error;
        const Links links = ListedType(entry, error) == fs::file_type::regular ? Links::Listed : Links::Follow;
        PackageFileRead read = ReadPackageFile(entry.path(), programRegion, uiLanguage, media, links);
        // Every file read counts as done, rejected or not, so the count reaches the total.
        Advance(progress, 1);
        // The row is moved out because `read` is not used again.
        if (read.acceptable && deliver) deliver(std::move(read.row));
    }
    return true;
}

std::vector<PackageEntry> ScanPackageFolder(const fs::path& folder, int programRegion, int uiLanguage,
                                            const MediaVersions& media) {
    std::vector<PackageEntry> rows;
    // The bool result is dropped; only the collected rows are returned.
    ScanPackageFolder(
        folder, programRegion, uiLanguage, media, [&rows](PackageEntry&& row) { rows.push_back(std::move(row)); },
        nullptr);
    return rows;
}

}  // namespace tw
