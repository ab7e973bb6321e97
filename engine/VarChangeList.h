#pragma once
// Writing the change lists that packages carry for the variable files: a 12-byte header (tag,
// 16-bit record count, six bytes written 0) and a 12-byte record per change (16-bit variable
// index, 16-bit operation, signed 32-bit operand, four bytes written 0), little-endian.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/VarFile.h"

namespace tw {

// The change-list tags that VarFile::LoadChanges accepts.
inline constexpr std::string_view kChangeListTags[] = {"FCFG", "GCFG", "RCFG"};

// The bytes of a change list of `changes` in order. Nothing when `tag` is not four bytes or there
// are more changes than a 16-bit count can tell.
std::optional<std::string> FormatChangeList(std::string_view tag, const std::vector<VarChange>& changes);

}  // namespace tw
