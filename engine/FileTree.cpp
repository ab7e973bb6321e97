/*
 * Creates folders, copies files over read-only ones, and deletes files and whole trees with
 * std::filesystem, ignoring most errors. Paths relative to a base go through IsSafeRelativePath or
 * ResolveBelow, and a path they refuse returns kPathRefused before anything is touched. DeleteTree
 * recurses through folders, removes links without entering them, and reports each folder's removal
 * through WriteDiagnostic.
 */
#include "engine/FileTree.h"

#include <string>
#include <system_error>

#include "platform/CopyFile.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileHelpers.h"
#include "platform/LinkStatus.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace tw {
namespace {

bool EndsWithSeparator(std::string_view path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(LinkStatus(path, error));
}

}  // namespace

void MakeFolders(const fs::path& path) {
    // "a/b/c.txt" has the file name "c.txt" and gives "a/b"; "a/b/" has an empty file name and is
    // kept whole, so "b" is created too.
    fs::path target = path.has_filename() ? path.parent_path() : path;
    fs::path prefix;
    for (const auto& component : target) {
        prefix /= component;
        // The root and the empty component left by a trailing separator are never created, and a
        // failure to create a folder is ignored.
        if (component.empty() || prefix == target.root_path() || Exists(prefix)) continue;
        std::error_code ignored;
        fs::create_directory(prefix, ignored);
    }
}

int MakeFoldersBelow(const fs::path& base, std::string_view relativePath) {
    if (!IsSafeRelativePath(relativePath)) return kPathRefused;
    auto components = SplitRelativePath(relativePath);
    // For "a\b\c.txt" this leaves "a" and "b", giving the prefixes "a\" and then "a\b\".
    if (!EndsWithSeparator(relativePath) && !components.empty()) components.pop_back();
    std::string prefix;
    for (const auto& component : components) {
        prefix += component;
        prefix += '\\';
        // Resolving each prefix anew takes the spelling of folders that already exist.
        auto folder = ResolveBelow(base, prefix);
        if (folder && !Exists(*folder)) {
            std::error_code ignored;
            fs::create_directory(*folder, ignored);
        }
    }
    return 0;
}

bool MakeWritable(const fs::path& path) {
    // A missing file, or one that is already writable, needs nothing and counts as success.
    if (!FileExists(path) || !HasReadOnlyAttribute(path)) return true;
    return RemoveReadOnlyAttribute(path);
}

void ClearReadOnly(const fs::path& path) {
    if (HasReadOnlyAttribute(path)) RemoveReadOnlyAttribute(path);
}

int CopyWithFolders(const fs::path& source, const fs::path& destination) {
    std::error_code ignored;
    return CopyWithFolders(source, destination, ignored);
}

int CopyWithFolders(const fs::path& source, const fs::path& destination, std::error_code& error) {
    error.clear();
    if (source.empty() || destination.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return -1;
    }
    MakeFolders(destination);
    if (!MakeWritable(destination)) {
        error = std::make_error_code(std::errc::permission_denied);
        return -1;
    }
    return CopyFileReplacing(source, destination, error) ? 0 : -1;
}

int CopyBelow(const fs::path& sourceBase, const fs::path& destinationBase, std::string_view relativePath) {
    // An empty argument gives -1 before anything is resolved; only a refused path gives
    // kPathRefused.
    if (sourceBase.empty() || destinationBase.empty() || relativePath.empty()) return -1;
    auto source = ResolveBelow(sourceBase, relativePath);
    auto destination = ResolveBelow(destinationBase, relativePath);
    if (!source || !destination) return kPathRefused;
    return CopyWithFolders(*source, *destination);
}

int DeleteMediaFile(const fs::path& mediaRoot, std::string_view relativePath) {
    auto file = ResolveBelow(mediaRoot, relativePath);
    if (!file) return kPathRefused;
    MakeWritable(*file);
    std::error_code error;
    // A folder is left in place, and a failed removal or a missing file still returns 0.
    if (!fs::is_directory(LinkStatus(*file, error))) fs::remove(*file, error);
    return 0;
}

void ReplaceWorkFile(const fs::path& from, const fs::path& to, std::error_code& error) {
    // std::filesystem::remove reports no error for a missing `to`, so the rename still goes ahead;
    // any other removal failure skips it.
    fs::remove(to, error);
    if (!error) fs::rename(from, to, error);
}

int DeleteTree(const fs::path& given) {
    // Without its trailing separator, so that a link given as the folder is seen as a link.
    fs::path folder = given.has_filename() || given == given.root_path() ? given : given.parent_path();
    std::error_code error;
    // A missing path, a link, or anything other than a folder returns 0 and writes no diagnostic.
    if (!fs::is_directory(LinkStatus(folder, error))) return 0;
    auto entries = ListDirectory(folder, error);
    if (error) return 0;
    for (const auto& entry : entries) {
        const fs::path& path = entry.path();
        auto status = LinkStatus(path, error);
        if (fs::is_symlink(status)) {
            fs::remove(path, error);
        } else {
            ClearReadOnly(path);
            // The nested call writes its own diagnostic line, and its result is not used; a nested
            // folder that is left behind makes the removal of this folder fail.
            if (fs::is_directory(status))
                DeleteTree(path);
            else
                fs::remove(path, error);
        }
    }
    ClearReadOnly(folder);
    // `error` is set by this removal alone, whatever the loop left in it, so the code written
    // below belongs to this folder.
    if (fs::remove(folder, error)) {
        WriteDiagnostic(texts::kDeleteTreeSuccess);
        return 1;
    }
    std::string line = "error ";
    line += std::to_string(error.value());
    line += '\n';
    WriteDiagnostic(line);
    return 0;
}

}  // namespace tw
