#pragma once
// Fixtures for the installation engine: a media's archives and variable files where the media
// keeps them, and the ways to look at what the engine staged and what it left alone.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/ArchiveBuilder.h"

namespace tw::test {

namespace fs = std::filesystem;

// root/ZEPH-Q/MW/DATA/P/<name> and root/ZEPH-Q/APP/DATA/P/<name>.
fs::path ArchivePathBelow(const fs::path& root, std::string_view name);
fs::path VarPathBelow(const fs::path& root, std::string_view name);

// Writes an archive of `members` where `root` keeps archive `name`, gzip-compressed when `gzip`.
void WriteArchiveBelow(const fs::path& root, std::string_view name, const std::vector<ArchiveMember>& members,
                       bool gzip);

// The bytes of a file, inflated by zlib when it starts with the gzip magic ("<bad gzip>" when
// zlib cannot read it).
std::string ReadInflated(const fs::path& path);
// True when the file starts with the gzip magic.
bool StartsWithGzipMagic(const fs::path& path);


}  // namespace tw::test
