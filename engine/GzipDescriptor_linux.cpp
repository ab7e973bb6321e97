#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/GzipDescriptor.h"

namespace tw {

int CreateGzipDescriptor(const fs::path& path) {
    return open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

void CloseGzipDescriptor(int descriptor) { close(descriptor); }

}  // namespace tw
