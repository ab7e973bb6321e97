#include "platform/SystemError.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <string_view>

namespace tw {
namespace {

// The system's own codes: errno values on POSIX, GetLastError's on Windows.
#ifdef _WIN32
constexpr int kSystemDiskFull = ERROR_DISK_FULL;
constexpr int kSystemAccessDenied = ERROR_ACCESS_DENIED;
constexpr int kSystemWriteProtected = ERROR_WRITE_PROTECT;
#else
constexpr int kSystemDiskFull = ENOSPC;
constexpr int kSystemAccessDenied = EACCES;
constexpr int kSystemWriteProtected = EROFS;
#endif

std::error_code Errno(int value) { return std::error_code(value, std::generic_category()); }
std::error_code System(int value) { return std::error_code(value, std::system_category()); }

// The standard library reports some failures as errno values and others as the system's codes, on
// Windows two different numberings: each is read in its own.
TEST(SystemError, ClassifiedByTheErrorsCategory) {
    const struct {
        std::error_code error;
        ErrorKind expected;
    } cases[] = {
        {Errno(ENOSPC), ErrorKind::DiskFull},
        {Errno(EACCES), ErrorKind::AccessDenied},
        {Errno(EPERM), ErrorKind::AccessDenied},
        {Errno(EROFS), ErrorKind::WriteProtected},
        {Errno(EIO), ErrorKind::Other},
        {System(kSystemDiskFull), ErrorKind::DiskFull},
        {System(kSystemAccessDenied), ErrorKind::AccessDenied},
        {System(kSystemWriteProtected), ErrorKind::WriteProtected},
        {System(DeviceIoErrorCode()), ErrorKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifySystemError(c.error), c.expected) << c.error.category().name() << " " << c.error.value();
        if (c.error.category() == std::system_category()) {
            EXPECT_EQ(ClassifySystemError(c.error.value()), c.expected) << c.error.value();
        }
    }
#ifdef _WIN32
    // 28 is ENOSPC but, as a Windows code, a printer out of paper.
    EXPECT_EQ(ClassifySystemError(System(ENOSPC)), ErrorKind::Other);
#endif
}

// Well-formed UTF-8: every lead byte followed by as many continuation bytes as it announces.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80                   ? 1
                              : lead >= 0xC2 && lead < 0xE0 ? 2
                              : lead >= 0xE0 && lead < 0xF0 ? 3
                              : lead >= 0xF0 && lead < 0xF5 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// In the user's language, shown beside the program's own UTF-8 texts (the Windows build's tests
// run once more with Wine in French, where these texts have accents).
TEST(SystemError, TextsAreUtf8WithoutLineBreak) {
    for (int code : {kSystemDiskFull, kSystemAccessDenied, kSystemWriteProtected, DeviceIoErrorCode()}) {
        const std::string text = SystemErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_TRUE(IsUtf8(text)) << code << ": " << text;
        EXPECT_NE(text.back(), '\n') << code;
        EXPECT_NE(text.back(), '\r') << code;
    }
}

}  // namespace
}  // namespace tw
