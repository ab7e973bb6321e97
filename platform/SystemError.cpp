#include "platform/SystemError.h"

#include "platform/Messages.h"

namespace tw {

void ShowSystemError() { ShowSystemErrorCode(LastSystemError()); }

void ShowSystemErrorCode(int code) { CurrentMessages().ShowSystemError(code); }

}  // namespace tw
