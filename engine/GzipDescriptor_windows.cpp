#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "engine/GzipDescriptor.h"

namespace tw {

int CreateGzipDescriptor(const fs::path& path) {
    return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

void CloseGzipDescriptor(int descriptor) { _close(descriptor); }

}  // namespace tw
