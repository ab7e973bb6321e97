// ReadVersionFile on the input written as a file (VERSION and CUSVER are read the same way): the
// words must be there exactly when the file holds the 16-byte head, the payload its length word
// announces and the 28 bytes of trailers, and must be the words at their places in the trailers.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/LittleEndian.h"
#include "FuzzSupport.h"
#include "media/VersionFile.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path path = tw::fuzz::HarnessScratch("fuzz-version") / "CUSVER";
    tw::fuzz::WriteBytes(path, data, size);
    const auto words = tw::ReadVersionFile(path);

    const uint64_t payload = size >= 16 ? tw::ReadLe32(data + 12) : 0;
    const bool whole = size >= 16 && 16 + payload + 28 <= size;
    Check(words.has_value() == whole, "the words are read exactly when the file holds its layout");
    if (!whole) return 0;
    const uint8_t* first = data + 16 + payload;
    const uint8_t* second = first + 16;
    Check(words->formatNumber == tw::ReadLe16(first + 10), "the format number is the first trailer's word at 10");
    Check(words->soulVersion == tw::ReadLe16(first + 12), "the software version is the first trailer's word at 12");
    Check(words->customVersion == tw::ReadLe16(first + 12), "the CUSTOM version is the first trailer's word at 12");
    Check(words->customVersionExtra == tw::ReadLe16(first + 14), "the extra word is the first trailer's word at 14");
    Check(words->regionCode == tw::ReadLe16(second + 8), "the region is the second trailer's word at 8");
    return 0;
}
