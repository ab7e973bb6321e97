#pragma once
// The text of a package row's "Custom/FP" column: the Custom Units and FP Units it takes.

#include <string>

#include "library/PackageFile.h"

namespace tw {

// customUnits + "/" + fpUnits, or customUnits + "/---" for a package of CUSTOM version 1, where
// FP Units do not apply.
std::string CustomFpText(const PackageEntry& row);

}  // namespace tw
