// inspect: ODA archives, plain or gzip-compressed.

#include <cstdio>
#include <fstream>

#include "cli/InspectParts.h"
#include "cli/ManifestSyntax.h"

namespace tw::cli {
namespace {

// "0x%08X" always gives eight upper-case digits, so 255 prints as "0x000000FF"; the 11 characters
// and their terminator fit in 16.
std::string Hex32(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string_view AsText(std::span<const unsigned char> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

// One line per member, with its quoted name, info word and size ("1 byte", "2 bytes"), and a
// preview only when the data is not empty. `indent` lets a package's archive member nest its
// entries under it.
void PrintArchiveEntries(const OdaArchive& archive, std::ostream& out, std::string_view indent) {
    for (std::size_t i = 0; i < archive.MemberCount(); ++i) {
        std::string_view data = AsText(archive.MemberData(i));
        out << indent << "entry " << QuoteForManifest(archive.MemberName(i)) << " info " << Hex32(archive.MemberInfo(i))
            << "  # " << data.size() << (data.size() == 1 ? " byte" : " bytes");
        if (!data.empty()) out << ": " << Preview(data);
        out << '\n';
    }
}

bool LoadArchiveBytes(std::string_view bytes, const fs::path& scratch, OdaArchive& archive) {
    // Without a scratch folder no copy can be written, so the load fails.
    if (scratch.empty()) return false;
    // The loader inflates a gzip file in place: it works on a copy.
    fs::path copy = scratch / "inspected.oda";
    {
        std::ofstream file(copy, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write ends here, before Load is tried.
        if (!file) return false;
    }
    // Load returns 0 on success; the copy is then removed either way, and any removal error is
    // ignored.
    bool loaded = archive.Load(copy) == 0;
    std::error_code ignored;
    fs::remove(copy, ignored);
    return loaded;
}

bool PrintArchiveFile(std::string_view bytes, std::ostream& out, const fs::path& scratch, std::string& error) {
    OdaArchive archive;
    if (!LoadArchiveBytes(bytes, scratch, archive)) {
        // The first bytes choose the message: "ODAR" names a short archive, and anything else is
        // taken to have been gzip data.
        error = bytes.starts_with("ODAR") ? "an ODA archive shorter than its directory and sizes announce"
                                          : "a gzip file that does not inflate to an ODA archive";
        return false;
    }
    uint64_t total = 0;
    for (std::size_t i = 0; i < archive.MemberCount(); ++i) total += archive.MemberSize(i);
    // total adds the member sizes as a uint64_t; three empty members print "3 entries, 0 bytes of
    // data (directory only)".
    out << "# ODA archive" << (bytes.starts_with("ODAR") ? "" : ", gzip-compressed") << ": " << archive.MemberCount()
        << (archive.MemberCount() == 1 ? " entry, " : " entries, ") << total << " bytes of data";
    if (archive.MemberCount() > 0 && total == 0) out << " (directory only)";
    out << '\n';
    PrintArchiveEntries(archive, out, "");
    return true;
}

}  // namespace tw::cli
