#pragma once
// A media model set up the way the window sets it up at start.

#include "media/MediaModel.h"

namespace tw::cli {

// The program's region (the ID setting, or --region), the interface language (--language, else
// the build's), the Custom Data folder of the settings and the capacity table.
void SetUpModel(CMediaModel& model);

}  // namespace tw::cli
