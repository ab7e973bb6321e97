#pragma once
// Captures what the code under test writes to standard output.

#include <filesystem>
#include <string>

namespace tw::test {

class CaptureStdout {
public:
    CaptureStdout();
    ~CaptureStdout();
    // Everything written since construction; ends the capture.
    std::string Take();

private:
    int saved_ = -1;
    std::filesystem::path file_;
};

}  // namespace tw::test
