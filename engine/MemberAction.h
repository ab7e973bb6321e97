#pragma once
// The action codes of package members: what the installation does with a member (the table at
// CustomDataPackage::RunActions). The engine carries them out; the package manifest and `inspect`
// name them. The installation passes over a code that is not listed here.

#include <cstdint>

namespace tw::member_action {

inline constexpr std::int32_t kCopy = 1;
inline constexpr std::int32_t kMergeArchive = 2;
// Copies to the path renamed for the game mode, by the STTFF, DICDAT or EOBJ rule.
inline constexpr std::int32_t kCopySttff = 4;
inline constexpr std::int32_t kCopyDicdat = 5;
inline constexpr std::int32_t kCopyEobj = 6;
inline constexpr std::int32_t kDelete = 8;
// Deletes the media file at the path renamed for the game mode, by the same rules.
inline constexpr std::int32_t kDeleteSttff = 9;
inline constexpr std::int32_t kDeleteDicdat = 10;
inline constexpr std::int32_t kDeleteEobj = 11;
// Applies the member's change list to the media's FVAR, GVAR or RVAR.
inline constexpr std::int32_t kChangeFvar = 13;
inline constexpr std::int32_t kChangeGvar = 14;
inline constexpr std::int32_t kChangeRvar = 15;

}  // namespace tw::member_action
