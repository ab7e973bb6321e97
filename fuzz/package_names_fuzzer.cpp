// The names the package folder scan matches. The input's first line is a wildcard pattern, each
// further line an entry made in a scratch folder: "NAME" a file, "NAME/" a folder, "DIR/NAME" a
// file in a folder, "@NAME" a link to the folder that holds it (a circle), "@DIR/NAME" a link in
// a folder to the top folder.
//
// MatchesWildcard must agree with a plain reference matcher on every name; CollectMatches must
// find exactly what a reference search finds (only matching names, a matching folder searched and
// listed, a link never followed); and the package scan must count exactly the *.ADD entries of the
// folder and of its immediate subfolders (never a link) as the same search finds them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "library/CollectMatches.h"
#include "library/PackageScan.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

constexpr size_t kMaxEntries = 32;
constexpr size_t kMaxName = 64;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whole-name match by dynamic programming: '*' any run of characters, '?' any one, all other
// characters equal without regard to ASCII case.
bool ReferenceMatch(std::string_view name, std::string_view pattern) {
    // matches[j]: the name's first i characters match the pattern's first j.
    std::vector<char> matches(pattern.size() + 1, 0);
    matches[0] = 1;
    for (size_t j = 1; j <= pattern.size(); ++j) matches[j] = matches[j - 1] && pattern[j - 1] == '*';
    for (size_t i = 1; i <= name.size(); ++i) {
        std::vector<char> next(pattern.size() + 1, 0);
        for (size_t j = 1; j <= pattern.size(); ++j) {
            const char p = pattern[j - 1];
            if (p == '*')
                next[j] = next[j - 1] || matches[j];
            else
                next[j] = matches[j - 1] && (p == '?' || Upper(p) == Upper(name[i - 1]));
        }
        matches = std::move(next);
    }
    return matches[pattern.size()];
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxName && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The reference search: CollectMatches as documented, on the file system's own listing.
void ReferenceCollect(const fs::path& folder, std::string_view pattern, bool includeFolders,
                      std::multiset<std::string>& found) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!ReferenceMatch(entry.path().filename().string(), pattern)) continue;
        if (entry.is_symlink()) {
            if (includeFolders || !fs::is_directory(entry.path())) found.insert(entry.path().string());
        } else if (entry.is_directory()) {
            ReferenceCollect(entry.path(), pattern, includeFolders, found);
            if (includeFolders) found.insert(entry.path().string());
        } else {
            found.insert(entry.path().string());
        }
    }
}

// Makes the entry one input line describes; false for a line that describes none.
bool MakeEntry(const fs::path& top, std::string_view line) {
    const bool link = line.starts_with('@');
    if (link) line.remove_prefix(1);
    std::string_view folder, name = line;
    if (auto slash = line.find('/'); slash != std::string_view::npos) {
        folder = line.substr(0, slash);
        name = line.substr(slash + 1);
        if (!IsPlainName(folder)) return false;
    }
    const fs::path parent = folder.empty() ? top : top / std::string(folder);
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(fs::symlink_status(parent, error))) {
        if (fs::exists(fs::symlink_status(parent, error))) return false;
        fs::create_directory(parent);
    }
    if (name.empty() && !link) return true;  // "DIR/": the folder alone
    if (!IsPlainName(name)) return false;
    const fs::path path = parent / std::string(name);
    if (fs::exists(fs::symlink_status(path, error))) return false;
    if (link)
        fs::create_directory_symlink(folder.empty() ? "." : "..", path);
    else
        tw::fuzz::WriteBytes(path, "");
    return true;
}

std::multiset<std::string> AsSet(const std::vector<fs::path>& paths) {
    std::multiset<std::string> set;
    for (const auto& path : paths) set.insert(path.string());
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& scratch = tw::fuzz::HarnessScratch("fuzz-names");
    const fs::path top = scratch / "packages";
    tw::fuzz::EmptyFolder(scratch);
    fs::create_directory(top);

    std::string_view text = tw::fuzz::AsText(data, size);
    const size_t firstEnd = text.find('\n');
    const std::string_view pattern = text.substr(0, firstEnd);
    text = firstEnd == std::string_view::npos ? std::string_view() : text.substr(firstEnd + 1);
    std::vector<std::string> names;
    for (size_t lines = 0; !text.empty() && lines < kMaxEntries; ++lines) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (MakeEntry(top, line)) names.emplace_back(line);
    }

    for (const auto& name : names) {
        for (std::string_view pat : {pattern, std::string_view("*.ADD")})
            Check(tw::MatchesWildcard(name, pat) == ReferenceMatch(name, pat), "the matcher agrees with the reference");
    }
    Check(tw::MatchesWildcard(pattern, pattern) == ReferenceMatch(pattern, pattern), "the matcher agrees on the pattern");

    for (bool includeFolders : {false, true}) {
        std::vector<fs::path> found;
        tw::CollectMatches(top, pattern, found, includeFolders);
        std::multiset<std::string> expected;
        ReferenceCollect(top, pattern, includeFolders, expected);
        Check(AsSet(found) == expected, "CollectMatches finds what the reference search finds");
    }

    // The scan: the packages of the folder and of each of its immediate subfolders (a link is no
    // subfolder).
    std::multiset<std::string> packages;
    ReferenceCollect(top, "*.ADD", true, packages);
    for (const auto& entry : fs::directory_iterator(top))
        if (!entry.is_symlink() && entry.is_directory()) ReferenceCollect(entry.path(), "*.ADD", true, packages);
    tw::Progress progress;
    size_t rows = 0;
    Check(tw::ScanPackageFolder(top, 3, 3, tw::MediaVersions{}, [&rows](tw::PackageEntry&&) { ++rows; }, &progress),
          "a scan that is not cancelled ends");
    Check(progress.Snapshot().total == packages.size() && progress.Snapshot().done == packages.size(),
          "the scan reads every package the search finds");
    Check(rows == 0, "an empty file is no package");
    return 0;
}
