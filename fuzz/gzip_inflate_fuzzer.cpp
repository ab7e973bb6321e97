// The gzip reading path on the input written to a scratch file: the hand-made header parse,
// UncompressedSize, Inflate and InflateInPlace. A failed InflateInPlace must leave the file as it
// was; whatever zlib's own gzip reader (CRC and ISIZE checked) accepts must inflate to the same
// bytes.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/GzipFile.h"
#include "engine/GzipHeader.h"
#include "FuzzSupport.h"
#include "platform/Messages.h"
#include "tests/support/ZlibReference.h"

namespace {

namespace fs = std::filesystem;

using tw::fuzz::Check;
using tw::fuzz::ReadBytes;
using tw::fuzz::WriteBytes;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = tw::fuzz::HarnessScratch("fuzz-gzip");

    if (auto header = tw::GzipHeaderLength(std::span(data, size))) Check(*header <= size, "the header ends inside the file");

    const fs::path path = folder / "IN.GZ";
    WriteBytes(path, data, size);
    std::optional<std::string> inflated;
    uint32_t expected = 0;
    if (tw::GzipFile::UncompressedSize(path, expected) == 0) {
        Check(expected <= uint64_t{size} * 1032, "ISIZE is bounded by the file");
        auto buffer = std::make_unique<unsigned char[]>(expected);
        uint32_t length = expected;
        if (tw::GzipFile::Inflate(path, buffer.get(), length) == 0) {
            Check(length <= expected, "the output fits the buffer");
            inflated.emplace(reinterpret_cast<char*>(buffer.get()), length);
        }
    }

    const bool replaced = tw::GzipFile::InflateInPlace(path);
    Check(replaced == inflated.has_value(), "InflateInPlace succeeds exactly when its steps do");
    const std::string now = ReadBytes(path);
    if (replaced) {
        Check(now == *inflated, "the file holds the inflated bytes");
    } else {
        Check(now == std::string(reinterpret_cast<const char*>(data), size), "a failure leaves the file as it was");
    }

    if (auto reference = tw::test::GunzipWithZlib(std::string_view(reinterpret_cast<const char*>(data), size))) {
        Check(inflated.has_value() && *inflated == *reference, "what zlib reads, the reader reads the same");
    }
    return 0;
}
