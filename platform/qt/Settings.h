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

// The program's values under kSettingsKey, as the model reads and writes them. Tests put a store of
// their own in its place.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // As ReadSetting and WriteSetting under kSettingsKey.
    virtual int Read(std::string_view valueName, std::string& value) const = 0;
    virtual int Write(std::string_view valueName, std::string_view value) = 0;
};

// The store of the user (with the machine-wide fallback); it holds no state of its own.
SettingsStore& ProgramSettings();

}  // namespace tw
