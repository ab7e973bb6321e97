/*
 * Places the demo Flashpods under the user's generic data folder and writes one per region through
 * WriteDemoMedia on first use. It recognises a drive as a demo by comparing canonical parent
 * folders.
 */
#include "media/DemoFlashpod.h"

#include <QStandardPaths>
#include <system_error>

#include "media/DemoMedia.h"
#include "platform/qt/QtPath.h"

namespace tw {

fs::path DemoFlashpodRoot() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return PathFromQt(data) / "tailwright" / "Demo Flashpods";
}

fs::path DemoFlashpodFolder(const fs::path& root, int programRegion) {
    // Any region other than 2 gets the "Region 3" folder.
    return root / (programRegion == 2 ? "Region 2" : "Region 3");
}

int PrepareDemoFlashpod(const fs::path& root, int programRegion, fs::path& folder, fs::path* failedPath) {
    // No data folder is available; this is the same value a failed write gives.
    if (root.empty()) return -10;
    folder = DemoFlashpodFolder(root, programRegion);
    std::error_code error;
    // Made once: the edits written to it since are the user's to keep.
    if (fs::exists(folder / "FLASHPOD.IND", error)) return 0;
    DemoMediaOptions options;
    options.regionCode = static_cast<uint16_t>(programRegion == 2 ? 2 : 3);
    return WriteDemoMedia(folder, options, failedPath);
}

bool IsDemoFlashpodIn(const fs::path& drivePath, const fs::path& root) {
    if (drivePath.empty() || root.empty()) return false;
    std::error_code error;
    // Canonical forms let two spellings of the same folder, through links or "..", compare equal.
    const fs::path drive = fs::weakly_canonical(drivePath, error);
    if (error) return false;
    const fs::path demos = fs::weakly_canonical(root, error);
    if (error) return false;
    // Compared without the trailing separator a drive path may carry.
    const fs::path parent = (drive.has_filename() ? drive : drive.parent_path()).parent_path();
    return parent == (demos.has_filename() ? demos : demos.parent_path());
}

}  // namespace tw
