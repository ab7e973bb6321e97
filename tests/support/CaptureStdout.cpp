#include "support/CaptureStdout.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <random>

#include "support/TempDir.h"

namespace tw::test {
namespace {

constexpr int kStdout = 1;

// A new file in the system's temporary folder, opened for writing. Windows cannot remove a file
// that is open, so the file keeps its name until the capture ends.
std::FILE* CreateCaptureFile(std::filesystem::path& file) {
    std::random_device random;
    file = std::filesystem::temp_directory_path() / ("tw-stdout-" + std::to_string(random()));
#ifdef _WIN32
    return _wfopen(file.c_str(), L"wb");
#else
    return std::fopen(file.c_str(), "wb");
#endif
}

}  // namespace

CaptureStdout::CaptureStdout() {
    std::fflush(stdout);
    std::FILE* capture = CreateCaptureFile(file_);
    if (!capture) return;
    saved_ = dup(kStdout);
    dup2(fileno(capture), kStdout);
    std::fclose(capture);
}

CaptureStdout::~CaptureStdout() { Take(); }

std::string CaptureStdout::Take() {
    if (saved_ < 0) return {};
    std::fflush(stdout);
    dup2(saved_, kStdout);
    close(saved_);
    saved_ = -1;
    std::string text = ReadFile(file_);
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    return text;
}

}  // namespace tw::test
