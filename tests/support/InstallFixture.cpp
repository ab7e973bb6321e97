/*
 * Places ODA archives below a media root, optionally gzip-compressed, and reads files back. Gzip
 * files are inflated with zlib, so tests can compare what the engine staged with what they wrote.
 */
#include "support/InstallFixture.h"

#include "support/TempDir.h"
#include "support/ZlibReference.h"

namespace tw::test {

fs::path ArchivePathBelow(const fs::path& root, std::string_view name) { return root / "ZEPH-Q/MW/DATA/P" / name; }

fs::path VarPathBelow(const fs::path& root, std::string_view name) { return root / "ZEPH-Q/APP/DATA/P" / name; }

void WriteArchiveBelow(const fs::path& root, std::string_view name, const std::vector<ArchiveMember>& members,
                       bool gzip) {
    const std::string archive = MakeOdaArchive(members);
    // MakeGzip is called with default fields, so the header is plain, with no name, comment or
    // extra field.
    WriteFile(ArchivePathBelow(root, name), gzip ? MakeGzip(archive) : archive);
}

bool StartsWithGzipMagic(const fs::path& path) { return ReadFile(path).starts_with("\x1F\x8B"); }

std::string ReadInflated(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    if (!bytes.starts_with("\x1F\x8B")) return bytes;
    // Tests comparing contents see this marker instead of an exception.
    return GunzipWithZlib(bytes).value_or("<bad gzip>");
}

}  // namespace tw::test
