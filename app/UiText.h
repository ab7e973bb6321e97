#pragma once
// The program's texts (platform/Strings.h) as the window shows them.

#include <string_view>

#include <QString>

#include "platform/Strings.h"

namespace tw::app {

inline QString UiText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text `textId` of the string table.
inline QString UiText(int textId) { return UiText(Text(textId)); }

}  // namespace tw::app
