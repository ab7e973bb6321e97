// OdaArchive::Load of the input written to a scratch file (a gzip input is inflated in place
// first), then Write of what loaded and Load of the copy: the copy must hold the same members, and
// writing it again must give the same bytes.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/OdaArchive.h"
#include "FuzzSupport.h"
#include "platform/Messages.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;
using tw::fuzz::ReadBytes;
using tw::fuzz::WriteBytes;

bool SameMembers(const tw::OdaArchive& a, const tw::OdaArchive& b) {
    if (a.MemberCount() != b.MemberCount()) return false;
    for (size_t i = 0; i < a.MemberCount(); ++i) {
        auto da = a.MemberData(i), db = b.MemberData(i);
        if (a.MemberName(i) != b.MemberName(i) || a.MemberInfo(i) != b.MemberInfo(i) ||
            a.MemberSize(i) != b.MemberSize(i) || !std::equal(da.begin(), da.end(), db.begin(), db.end()))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = tw::fuzz::HarnessScratch("fuzz-oda");

    const fs::path input = folder / "IN.ODA";
    WriteBytes(input, data, size);
    tw::OdaArchive archive;
    if (archive.Load(input) != 0) {
        Check(archive.MemberCount() == 0, "a failed load holds no members");
        return 0;
    }
    uint64_t total = 0;
    for (size_t i = 0; i < archive.MemberCount(); ++i) {
        Check(archive.MemberName(i).size() <= 128, "a name stays inside its field");
        total += archive.MemberSize(i);
    }
    Check(total <= size || (size >= 2 && data[0] == 0x1F && data[1] == 0x8B), "a plain archive holds its data");

    Check(archive.Write(folder / "OUT.ODA") == 0, "what loaded can be written");
    tw::OdaArchive copy;
    Check(copy.Load(folder / "OUT.ODA") == 0, "what was written loads");
    Check(SameMembers(archive, copy), "the copy holds the same members");
    Check(copy.Write(folder / "AGAIN.ODA") == 0, "the copy can be written");
    Check(ReadBytes(folder / "OUT.ODA") == ReadBytes(folder / "AGAIN.ODA"), "writing is stable");
    return 0;
}
