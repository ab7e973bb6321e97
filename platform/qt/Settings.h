#pragma once
// The program's settings: named string values under one key, read from the user's store with the
// machine-wide store as fallback, written to the user's store. The key
// "Software\VEXA\Tailwright\Common" stands for organisation "VEXA", application "Tailwright",
// group "Common" (on Windows exactly that registry key).

#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view kSettingsKey = "Software\\VEXA\\Tailwright\\Common";
inline constexpr std::string_view kSettingFpPath = "FpPath";
inline constexpr std::string_view kSettingCusPath = "CusPath";
inline constexpr std::string_view kSettingSamplePath = "SamplePath";
inline constexpr std::string_view kSettingId = "ID";

// Longest value kept, in bytes; longer values are cut.
inline constexpr size_t kSettingMaxBytes = 255;

// 0 with `value` replaced by the stored text; otherwise a system error code (not found, access
// denied, malformed key) with `value` unchanged.
int ReadSetting(std::string_view key, std::string_view valueName, std::string& value);
// 0 on success, else a system error code.
int WriteSetting(std::string_view key, std::string_view valueName, std::string_view value);

}  // namespace tw
