// The installation engine: work folders, the member actions, and the deletions it lists.

#include <system_error>

#include "engine/CustomDataPackage.h"
#include "engine/FileError.h"
#include "engine/FileTree.h"
#include "engine/GameModeRename.h"
#include "engine/MemberAction.h"
#include "platform/LinkStatus.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Strings.h"

namespace tw {
namespace {

using namespace member_action;

// The one failure result of the member actions, kept apart from kPackageCancelled so that a stop
// request stays recognisable.
constexpr int kFailed = -1;

}  // namespace

// A package without a game mode cannot say which slot it means.
std::string CustomDataPackage::RenamedPath(const std::string& path, RenameRule rule) const {
    const int gameMode = GameMode();
    // Without a game mode, the message is the only effect: the caller carries on with the
    // unchanged path, so the action itself can still return 0.
    if (gameMode == 0) {
        messages_->Show(kTextInvalidCustomData);
        return path;
    }
    return RenameForGameMode(path, rule, gameMode);
}

void CustomDataPackage::PrepareWorkFolders(const fs::path& root) {
    workRoot = root;
    // The aggregate follows the field order of WorkFolders: fp, cus, snd, mtn, led, dyn, hdyn,
    // var, oda.
    folders_ = {root / "FP", root / "CUS", root / "SND", root / "MTN", root / "LED",
                root / "DYN", root / "HDYN", root / "VAR", root / "ODA"};
    for (const fs::path* folder : {&folders_.fp, &folders_.cus, &folders_.snd, &folders_.mtn, &folders_.led,
                                   &folders_.dyn, &folders_.hdyn, &folders_.var, &folders_.oda}) {
        // A folder that cannot be made shows when the first file cannot be written into it.
        std::error_code ignored;
        fs::create_directories(*folder, ignored);
    }
}

int CustomDataPackage::RunActions() {
    // A failed Extract has already shown its message and left members_ empty, so there is nothing
    // to act on and the result is success.
    if (!extracted_) return 0;
    // An empty fp folder means PrepareWorkFolders has not run.
    if (folders_.fp.empty() || mediaRoot.empty()) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    for (const PackageMember& member : members_) {
        // Cancellation is checked only before each member, so a stop requested during the last
        // member is not seen here.
        if (CancelRequested(progress_)) return kPackageCancelled;
        // Any nonzero member result becomes kFailed, and the members after it are not run.
        if (RunAction(member) != 0) return kFailed;
    }
    return 0;
}

int CustomDataPackage::RunAction(const PackageMember& member) {
    const std::string& path = member.name;
    switch (member.action) {
        case kCopy:
            return StageMember(path, path);
        case kMergeArchive:
            return MergeArchiveMember(path);
        case kCopySttff:
            return StageMember(path, RenamedPath(path, RenameRule::Sttff));
        case kCopyDicdat:
            return StageMember(path, RenamedPath(path, RenameRule::Dicdat));
        case kCopyEobj:
            return StageMember(path, RenamedPath(path, RenameRule::Eobj));
        case kDelete:
            return ListDeletion(path);
        case kDeleteSttff:
            return ListDeletion(RenamedPath(path, RenameRule::Sttff));
        case kDeleteDicdat:
            return ListDeletion(RenamedPath(path, RenameRule::Dicdat));
        case kDeleteEobj:
            return ListDeletion(RenamedPath(path, RenameRule::Eobj));
        case kChangeFvar:
            return MergeVariables(MediaFile::Fvar, path, 0);
        case kChangeGvar:
            return MergeVariables(MediaFile::Gvar, path, 0);
        case kChangeRvar:
            // Only the RVAR change list is applied with the package's game mode; FVAR and GVAR get
            // 0.
            return MergeVariables(MediaFile::Rvar, path, GameMode());
        default:
            return 0;
    }
}

int CustomDataPackage::StageMember(std::string_view from, std::string_view to) {
    auto source = ResolveBelow(folders_.cus, from);
    auto target = ResolveBelow(folders_.fp, to);
    // Both paths must resolve below their folders, the source under CUS and the target under FP;
    // if either is refused, nothing is copied.
    if (!source || !target) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    std::error_code error;
    if (CopyWithFolders(*source, *target, error) != 0) {
        ShowFileError(*messages_, error);
        return kFailed;
    }
    // The callback fires only after a successful copy, with the resolved path in the staging
    // folder.
    if (stagedFileWritten) stagedFileWritten(*target);
    return 0;
}

int CustomDataPackage::ListDeletion(std::string_view path) {
    auto file = ResolveBelow(mediaRoot, path);
    if (!file) {
        messages_->Show(kTextInvalidCustomData);
        return kFailed;
    }
    std::string key = MediaPathKey(path);
    std::error_code error;
    // The key makes two spellings of one media file count once: a second request returns 0 without
    // a new entry. A file that is absent or not a regular file is never listed.
    if (deletedKeys_.contains(key) || !fs::is_regular_file(LinkStatus(*file, error))) return 0;
    // The path is recorded as the package spelled it, not as the resolved file below mediaRoot.
    mediaDeletions_.emplace_back(path);
    deletedKeys_.insert(std::move(key));
    return 0;
}

int CustomDataPackage::MediaHolds(std::string_view path, bool& holds) const {
    holds = false;
    // A file already listed for deletion counts as absent without touching the disk.
    if (deletedKeys_.contains(MediaPathKey(path))) return 0;
    auto file = ResolveBelow(mediaRoot, path);
    // A path that will not resolve below mediaRoot counts as not held, and no message is shown.
    if (!file) return 0;
    std::error_code error;
    const FileReadability readability = CheckReadable(*file, error);
    if (readability == FileReadability::Unreadable) {
        // Only a file that is not there is absent: taking this one as absent would replace it.
        ShowFileError(*messages_, error);
        return kFailed;
    }
    // Only Readable counts as held; every other result that is not Unreadable leaves `holds`
    // false.
    holds = readability == FileReadability::Readable;
    return 0;
}

}  // namespace tw
